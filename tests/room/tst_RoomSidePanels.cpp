// The side panel's pickers at the table: the role marks, the thief's cards, a seat's speech
// record and the two gift pickers, opened as the player panel and the server's turns open them
// and answered through the table to the fake room server.

#include <QButtonGroup>
#include <QDir>
#include <QPlainTextEdit>
#include <QtTest>

#include "FakeWebService.h"
#include "SeatActionsKit.h"
#include "TestCa.h"
#include "app/Alert.h"
#include "app/AlertShow.h"
#include "channels/messagesView.h"
#include "platform/ManualClock.h"
#include "platform/Random.h"
#include "platform/UrlLoader.h"
#include "seats/biaoJi.h"
#include "seats/selectshenfen.h"
#include "shop/ShopList.h"
#include "shop/gift.h"
#include "shop/supergift.h"
#include "skins/SkinRadioButton.h"

using namespace SeatActionsKit;

namespace {

// The click is delivered straight to the widget, so something lying over it would not stop it.
// Where it matters that a player can reach the widget, the tests check onTop() as well.
void tap(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Keeps a picture for a person to look at. No result is checked, so a picture that cannot be
// written fails no test, and a later run overwrites the earlier one.
void savePng(QWidget& w, const QString& name)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("quorvel-sidepanels"));
    QDir().mkpath(folder);
    w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A gift list reply: one `ds` row per entry of "Element=text;Element=text".
QByteArray giftRows(const QStringList& rows)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><NewDataSet>";
    for (const QString& row : rows) {
        xml += "<ds>";
        // "ID=7;Point=10" becomes <ds><ID>7</ID><Point>10</Point></ds>. Cells are split at
        // semicolons and again at equals signs, so a value can contain neither.
        for (const QString& cell : row.split(';', Qt::SkipEmptyParts)) {
            const QStringList kv = cell.split('=');
            // Values are escaped, which lets a name such as <i>钻戒</i> reach the reader as text and
            // not as an element. Element names are written as given, so their case is under the
            // test's control.
            xml += "<" + kv.at(0).toUtf8() + ">" + kv.value(1).toHtmlEscaped().toUtf8() + "</" + kv.at(0).toUtf8() + ">";
        }
        xml += "</ds>";
    }
    return xml + "</NewDataSet>";
}

// A row with all eleven elements of a gift record. Its numbers all differ, so two fields swapped
// on the way to the server would show.
const QString rose = QStringLiteral(
    "ID=7;Point=10;Charm=2;Frame=3;Gift=4;TargetCharm=5;TargetFrame=6;TargetGift=8;File=rose.swf;GiftName=玫瑰;Logo=rose.png");

// The table with a web service of its own for the gift lists, and message boxes opened over the
// room screen.
struct GiftTable : Table {
    // Making a throw-away CA takes a while: one serves the whole program.
    static TestCa& sharedCa()
    {
        // A local static is built on the first call and lives until the program ends, so every
        // GiftTable gets the same CA.
        static TestCa ca;
        return ca;
    }
    TestCa& ca = sharedCa();
    FakeWebService web;
    // A QVERIFY in the constructor would merely return from the constructor, so the outcome is
    // kept here and the test checks it before relying on the web service.
    bool webUp = false;

    // The Table base is complete by now, so the room exists. The service has to be started before
    // its host is read, and the configuration is copied, changed in two fields and put back so
    // that its other settings stay as they were.
    GiftTable()
    {
        webUp = ca.ok() && web.start(ca.certFile(), ca.keyFile());
        AppConfig config = AppConfig::current();
        config.webHost = web.host();
        config.extraCaFile = ca.caFile();
        AppConfig::setCurrent(config);
        UrlLoader::setExtraCaFile(ca.caFile());
        GlobalObject::setWebHost(web.host());
        // The service address is taken once, on first use: the screen may have used it already.
        Global::tearDown();
        // Message boxes become children of the room screen, which is where openAlerts() and the
        // destructor look for them.
        Alert::setHost(room.get());
    }
    // Runs while the room and the web service are still alive, since members and the base go after
    // this body. The boxes are deleted and the global alert host is cleared first, so no pointer
    // to the dying room is left behind for the next test.
    ~GiftTable()
    {
        for (AlertShow* box : room->findChildren<AlertShow*>())
            delete box;
        Alert::setHost(nullptr);
        UrlLoader::setExtraCaFile(QString());
        Global::tearDown();
    }
    // A closed box may still be a child of the room, so only the open ones are reported.
    QStringList openAlerts() const
    {
        QStringList texts;
        for (AlertShow* box : room->findChildren<AlertShow*>())
            if (box->isOpen())
                texts << box->message();
        return texts;
    }
    int requests(const QByteArray& method) const
    {
        int n = 0;
        for (const QByteArray& line : web.requestLines())
            n += line.contains("method=" + method + "&") ? 1 : 0;
        return n;
    }
};

} // namespace

// The tests sit the viewer down, open a picker through the room's operations, answer it with taps
// and read what arrived at the fake server. Time and chance are under their control: timers move
// only with the manual clock, and Random returns what a test installs.
class tst_RoomSidePanels : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, failed ones included, so a
    // fixed draw installed by one test never reaches the next.
    void cleanup() { Random::install({}); }

    // The codes are listed in the order of the tile's cells, with 0, "no role", at the end of
    // every row. A version the picker does not know falls back to five choices: 1, 2, 4, 5 and 0.
    void markPickerOffersTheVersionsRoles_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("40") << "40" << QList<int>{1, 2, 3, 4, 5, 30, 31, 32, 33, 34, 35, 0};
        QTest::newRow("12") << "12" << QList<int>{1, 2, 3, 4, 5, 6, 8, 9, 13, 14, 15, 16, 0};
        QTest::newRow("20") << "20" << QList<int>{1, 2, 3, 4, 5, 6, 8, 9, 12, 21, 0};
        QTest::newRow("4") << "4" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0};
        QTest::newRow("7 is no version") << "7" << QList<int>{1, 2, 4, 5, 0};
        QTest::newRow("03 is compared as text") << "03" << QList<int>{1, 2, 4, 5, 0};
    }
    void markPickerOffersTheVersionsRoles()
    {
        QFETCH(QString, version);
        QFETCH(QList<int>, codes);
        Table t;
        QVERIFY(sitDown(t, twelve(5), 1, RoomCodes::STATE_FAYAN, {{"RoomVersion", version}}));
        // Another version first: what it offered must not linger.
        t.room->state().RoomInfo->setValue("RoomVersion", "20");
        // The index counts from zero, so at(2) is the player on seat 3, as the title below
        // confirms.
        t.room->operations().ShowBiaoJi(t.room->state().roomusers.at(2));
        t.room->state().RoomInfo->setValue("RoomVersion", version);
        t.room->operations().ShowBiaoJi(t.room->state().roomusers.at(2));
        // Showing and hiding choices changes the layout through posted events. The positions
        // measured below are valid only after those have been handled.
        QCoreApplication::processEvents();
        biaoJi* picker = t.c().combiaoji;
        QCOMPARE(t.c().lbmianban->text(), QStringLiteral("标记玩家身份"));
        QCOMPARE(picker->txttitle->text(), QStringLiteral("为[3]号玩家标记身份！"));
        QVERIFY(onTop(*t.room, picker->txttitle));
        QCOMPARE(picker->shownCodes(), codes);
        for (int code : codes)
            QVERIFY2(onTop(*t.room, picker->choice(code)), qPrintable(picker->choice(code)->text()));
        // Hidden roles leave no gap: the shown ones fill the tile's cells left to right, row by row.
        QList<int> xs, ys;
        for (int code : codes) {
            // Each choice is centred across its cell and at its top.
            SkinRadioButton* choice = picker->choice(code);
            xs << choice->mapTo(picker, choice->rect().center()).x();
            ys << choice->mapTo(picker, QPoint(0, 0)).y();
        }
        // The first row's length is found by counting the choices at the height of the first one,
        // so the test does not depend on a fixed column count.
        const int columns = int(ys.count(ys.first()));
        // With a single column or a single row the comparisons below would largely compare a
        // choice with itself.
        QVERIFY(columns > 1 && columns < codes.size());
        // Every choice is checked against the first row for its x and against the start of its own
        // row for its y. With 4 columns, number 5 must line up with number 1 across and with
        // number 4 in height. A gap left by a hidden role would shift one of them.
        for (int k = 0; k < codes.size(); ++k) {
            QVERIFY(qAbs(xs.at(k) - xs.at(k % columns)) <= 1); // halves of a pixel round either way
            QCOMPARE(ys.at(k), ys.at((k / columns) * columns));
            if (k >= columns)
                QVERIFY(ys.at(k) > ys.at(k - columns));
        }
        savePng(*t.room, "biaoji-" + version);
    }

    // Every role the picker knows, in tile order, with the name a player reads on it; the thief
    // is never marked and "no role" comes last.
    void markPickerNamesEveryRole()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(5), 1, RoomCodes::STATE_FAYAN, {{"RoomVersion", "40"}}));
        biaoJi* picker = t.c().combiaoji;
        QStringList labels;
        // The picker is not opened here: a button belongs to the group whether it is shown or not,
        // so the names can be read regardless of the version. The group returns the buttons in the
        // order they were added.
        for (QAbstractButton* choice : picker->groups->buttons())
            labels << QString::number(picker->groups->id(choice)) + QLatin1Char(' ') + choice->text();
        QCOMPARE(labels, (QStringList{"1 狼人", "2 先知", "3 守护", "4 女巫", "5 村民", "6 村长", "7 爱神", "8 猎人",
                                      "9 白痴", "10 混血儿", "12 吹笛者", "13 高僧", "14 情痴", "15 梦中人",
                                      "16 白眼狼", "21 仆人", "30 天使", "31 熊", "32 仙女", "33 咒神", "34 野孩子",
                                      "35 大野狼", "0 无身份"}));
    }

    // Marks three times with one picker, so the seat has to follow each opening while the selected
    // role carries over. The signal and the stored marks are both checked, since the table acts on
    // the signal.
    void markPickerTapMarksTheSeatAndCloses()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(5), 1, RoomCodes::STATE_FAYAN, {{"RoomVersion", "20"}}));
        biaoJi* picker = t.c().combiaoji;
        QSignalSpy marks(picker, &biaoJi::BiaoZhuShenFen);
        // Nothing selected yet: a mark carries -1.
        picker->groups_changeHandler();
        QCOMPARE(marks.takeFirst(), (QVariantList{0, -1}));

        const QList<QJsonObject> users = t.room->state().roomusers.records();
        t.room->operations().ShowBiaoJi(users.at(2));
        QCoreApplication::processEvents();
        tap(picker->rblieren);
        // takeFirst() also removes the entry, so the later checks for an empty spy prove that a
        // tap gave one mark and that opening the picker gave none.
        QCOMPARE(marks.takeFirst(), (QVariantList{3, 8}));
        QVERIFY(t.c().groupmianban->isHidden());
        QVERIFY(t.room->state().BiaoZhuArray.contains(QJsonObject{{"pos", 3}, {"shenfen", 8}}));

        // Seat 5 next: the title names it and the hunter is still selected; tapping it marks seat 5.
        t.room->operations().ShowBiaoJi(users.at(4));
        QCoreApplication::processEvents();
        QCOMPARE(picker->txttitle->text(), QStringLiteral("为[5]号玩家标记身份！"));
        QVERIFY(picker->rblieren->isChecked());
        QVERIFY(marks.isEmpty());
        // The hunter is already checked, so this tap changes no selection. A handler that listened
        // for a change of the checked button would miss it; the mark has to follow the tap itself.
        tap(picker->rblieren);
        QCOMPARE(marks.takeFirst(), (QVariantList{5, 8}));
        QVERIFY(t.c().groupmianban->isHidden());

        // "无身份" takes the seat's mark away.
        t.room->operations().ShowBiaoJi(users.at(4));
        QCoreApplication::processEvents();
        tap(picker->choice(0));
        // Removing goes through the same signal with role 0. The table then drops seat 5's record
        // instead of storing a zero, and leaves seat 3's mark alone.
        QCOMPARE(marks.takeFirst(), (QVariantList{5, 0}));
        QCOMPARE(marks.size(), 0);
        QVERIFY(t.room->state().BiaoZhuArray.contains(QJsonObject{{"pos", 3}, {"shenfen", 8}}));
        for (const QJsonObject& mark : t.room->state().BiaoZhuArray)
            QVERIFY(mark.value("pos").toInt() != 5);
    }

    // The picks fit 2u, rounded, as an index into villager 5, the offer, werewolf 1. For offer 9,
    // u = 0.2499 gives 0.4998 and so 5, 0.25 gives 0.5 and rounds up to 9, and 0.75 gives 1.5 and
    // rounds up to 1. An offer of 1 is not drawn at all: 0.1 would otherwise give 5. The card
    // tapped has no influence, as the card 0 rows end in 5, 9 and 1.
    void cardTapDraws_data()
    {
        QTest::addColumn<int>("offered");
        QTest::addColumn<double>("u");
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("picked");
        QTest::newRow("9, 0.1: villager") << 9 << 0.1 << 0 << 5;
        QTest::newRow("9, 0.5: the offer") << 9 << 0.5 << 1 << 9;
        QTest::newRow("9, 0.9: werewolf") << 9 << 0.9 << 2 << 1;
        QTest::newRow("9, just under 0.25") << 9 << 0.2499 << 1 << 5;
        QTest::newRow("9, 0.25 rounds up") << 9 << 0.25 << 0 << 9;
        QTest::newRow("9, 0.75 rounds up") << 9 << 0.75 << 2 << 1;
        QTest::newRow("1 stays 1 at 0.1") << 1 << 0.1 << 0 << 1;
        QTest::newRow("1 stays 1 at 0.5") << 1 << 0.5 << 2 << 1;
        QTest::newRow("5, 0.5") << 5 << 0.5 << 1 << 5;
    }
    void cardTapDraws()
    {
        QFETCH(int, offered);
        QFETCH(double, u);
        QFETCH(int, card);
        QFETCH(int, picked);
        Table t;
        QVERIFY(sitDown(t, twelve(11), 1, RoomCodes::STATE_ACTION));
        // The value is captured by copy because the function stays installed until cleanup(), when
        // the locals of this test are gone. It is installed before the picker opens, so no draw
        // can come from the real generator.
        Random::install([u] { return u; });
        t.room->operations().ShowSelectShenFen(offered);
        QCoreApplication::processEvents();
        selectshenfen* cards = t.c().comselectshenfen;
        QCOMPARE(t.c().lbmianban->text(), QStringLiteral("盗贼选择身份"));
        t.clock->advance(3000);
        // The count runs down from 15, so three seconds leave 12.
        QCOMPARE(cards->lbtimer->text(), QStringLiteral("12"));
        QVERIFY(onTop(*t.room, cards->cards.at(card)));
        tap(cards->cards.at(card));
        const QList<QJsonObject> sent = waitSent(t, "SELECTSF");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(dataObject(sent.first()).value("SF").toInt(), picked);
        QVERIFY(t.c().groupmianban->isHidden());
        // The tap ended the count: nothing more at the 15-second mark.
        t.clock->advance(20000);
        QCOMPARE(t.sentSoFar(), QStringList{"SELECTSF"});
        QCOMPARE(cards->lbtimer->text(), QStringLiteral("12"));
    }

    // Steps up to the deadline: at 14 seconds the label says 1, the panel is open and nothing has
    // been sent; one second later it says 0, the choice goes out and the panel closes.
    void cardSilenceTakesTheOfferAtFifteenSeconds()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(11), 1, RoomCodes::STATE_ACTION));
        // A tap with this draw would give the werewolf, 1. The 9 expected below therefore shows
        // that silence takes the offer itself, without a draw.
        Random::install([] { return 0.9; });
        selectshenfen* cards = t.c().comselectshenfen;
        t.room->operations().ShowSelectShenFen(9);
        QCoreApplication::processEvents();
        savePng(*t.room, "selectshenfen");
        t.clock->advance(1000);
        QCOMPARE(cards->lbtimer->text(), QStringLiteral("14"));
        t.clock->advance(13000);
        QCOMPARE(cards->lbtimer->text(), QStringLiteral("1"));
        QCOMPARE(t.sentSoFar(), QStringList{});
        QVERIFY(!t.c().groupmianban->isHidden());
        t.clock->advance(1000);
        QCOMPARE(cards->lbtimer->text(), QStringLiteral("0"));
        const QList<QJsonObject> sent = waitSent(t, "SELECTSF");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(dataObject(sent.first()).value("SF").toInt(), 9);
        QVERIFY(t.c().groupmianban->isHidden());

        // A later opening counts the full 15 seconds again; the old number stays until its first tick.
        t.room->operations().ShowSelectShenFen(4);
        QCOMPARE(cards->lbtimer->text(), QStringLiteral("0"));
        t.clock->advance(1000);
        QCOMPARE(cards->lbtimer->text(), QStringLiteral("14"));
        t.clock->advance(14000);
        // Waits for the second SELECTSF and takes that one. value() returns an empty object when
        // it is missing, so the comparison fails instead of the program crashing.
        QCOMPARE(dataObject(waitSent(t, "SELECTSF", 2).value(1)).value("SF").toInt(), 4);
    }

    void leavingTheRoomEndsTheCount()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(11), 1, RoomCodes::STATE_ACTION));
        t.room->operations().ShowSelectShenFen(9);
        // The room is left 8 seconds into the count. The 10 seconds added afterwards make 18, past
        // the mark at which an unanswered card would be sent.
        t.clock->advance(8000);
        // The spy must exist before Dispose(), or the end of the link could go unnoticed.
        QSignalSpy linkEnded(t.server.get(), &FakeRoomServer::clientDisconnected);
        t.room->Dispose();
        QVERIFY(!t.c().comselectshenfen->timer()->running());
        t.clock->advance(10000);
        // The room closed its link: all it wrote has come once the server sees the end.
        QTRY_COMPARE(linkEnded.size(), 1);
        QVERIFY(!t.sent().contains("SELECTSF"));
    }

    void speechRecordShowsPlainText()
    {
        Table t;
        QVERIFY(sitDown(t, twelve(5), 1, RoomCodes::STATE_FAYAN));
        const QString text = QStringLiteral("<b>我是预言家</b>\r3号是狼");
        t.room->operations().ShowUserMessage(QStringLiteral("[3]号玩家发言记录"), text);
        QCoreApplication::processEvents();
        messagesView* view = t.c().commessageview;
        QCOMPARE(t.c().lbmianban->text(), QStringLiteral("查看玩家发言记录"));
        QCOMPARE(view->txttile->text(), QStringLiteral("[3]号玩家发言记录"));
        QVERIFY(onTop(*t.room, view->messages));
        // The tags come back as typed, because the view takes the text as plain, and the carriage
        // return has become a line break.
        QCOMPARE(view->messages->toPlainText(), QStringLiteral("<b>我是预言家</b>\n3号是狼"));
        QVERIFY(view->messages->isReadOnly());
        // Besides being read-only, the view allows no selection by mouse or keyboard.
        QCOMPARE(view->messages->textInteractionFlags(), Qt::NoTextInteraction);
        savePng(*t.room, "messagesview");
        // A second opening with an empty record must replace the title and clear the text of the
        // player before.
        t.room->operations().ShowUserMessage(QStringLiteral("[12]号玩家发言记录"), QString());
        QCOMPARE(view->txttile->text(), QStringLiteral("[12]号玩家发言记录"));
        QVERIFY(view->messages->toPlainText().isEmpty());
    }

    void giftNeedsTheGoldAndSendsTheWholeRecord()
    {
        GiftTable t;
        QVERIFY(t.webUp);
        // The reply has to be in place before the picker opens, as opening it sends the request.
        // The second row has just three elements, which is enough for its label.
        t.web.setReply("Gift.GetGifts", giftRows({rose, "ID=8;Point=100;GiftName=<i>钻戒</i>"}));
        QJsonArray users = twelve(5);
        QJsonObject target = users.at(3).toObject();
        // Seat 4 gets an id of its own, and the changed record is used both for seating and for
        // opening the picker, so the 1234 sent later can be traced to the chosen player.
        target.insert("UserID", 1234);
        users.replace(3, target);
        QVERIFY(sitDown(t, users, 1, RoomCodes::STATE_FAYAN));
        // Gold is kept as text and is one short of the price of 10. Compared as text, "9" would
        // come after "10" and the gift would go through, so the check has to be numeric.
        GlobalObject::LoginUser()->setGold("9");
        gift* picker = t.c().comgift;
        t.room->operations().ShowGift(target);
        QCOMPARE(t.c().lbmianban->text(), QStringLiteral("赠送玩家礼物"));
        QCOMPARE(picker->txttitle->text(), QStringLiteral("给[4]号玩家赠送礼物"));
        // The rows come from the web service, so the list is empty at first and the count must be
        // waited for.
        QTRY_COMPARE(picker->listcom->count(), 2);
        QCOMPARE(picker->listcom->item(0)->text(), QStringLiteral("玫瑰[10金币]"));
        QCOMPARE(picker->listcom->item(1)->text(), QStringLiteral("<i>钻戒</i>[100金币]"));
        const QByteArray request = t.web.requestLines().constLast();
        QVERIFY(request.contains("method=Gift.GetGifts&"));
        QVERIFY(!request.contains("uk="));

        // No row chosen: the tap is ignored.
        tap(picker->sendButton);
        QVERIFY(t.openAlerts().isEmpty());
        picker->listcom->setCurrentRow(0);
        QVERIFY(onTop(*t.room, picker->sendButton));
        savePng(*t.room, "gift");
        tap(picker->sendButton);
        // The refusal leaves the picker open and sends nothing, so the player can choose again.
        QCOMPARE(t.openAlerts(), QStringList{"金币不足，无法赠送礼物"});
        QVERIFY(!t.c().groupmianban->isHidden());
        QCOMPARE(t.sentSoFar(), QStringList{});

        // Exactly the price is enough.
        GlobalObject::LoginUser()->setGold("10");
        tap(picker->sendButton);
        // The whole record travels, with numbers as JSON numbers. The element Gift is stored under
        // the lower-case key "gift", while the capital "Gift" in the message is the key that holds
        // the record.
        const QJsonObject expected{{"ID", 7},          {"Point", 10},           {"Charm", 2},
                                   {"Frame", 3},       {"gift", 4},             {"TargetCharm", 5},
                                   {"TargetFrame", 6}, {"TargetGift", 8},       {"File", "rose.swf"},
                                   {"GiftName", "玫瑰"}, {"Logo", "rose.png"}};
        QCOMPARE(dataObject(waitSent(t, "GIFT").value(0)), (QJsonObject{{"TargetUser", 1234}, {"Gift", expected}}));
        QVERIFY(t.c().groupmianban->isHidden());
        // Sending does not touch the local balance.
        QCOMPARE(GlobalObject::LoginUser()->Gold(), QStringLiteral("10"));
    }

    void superGiftOnlyBeforeTheGame_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("before the game") << 0;
        QTest::newRow("game running") << 1;
    }
    // The list loads in either case; the step is looked at when the gift is sent. With step 0 the
    // command goes out and the panel closes, with step 1 the player is told and keeps both the
    // panel and the chosen row.
    void superGiftOnlyBeforeTheGame()
    {
        QFETCH(int, step);
        GiftTable t;
        QVERIFY(t.webUp);
        t.web.setReply("Gift.GetSuperGifts", giftRows({rose}));
        QVERIFY(sitDown(t, twelve(5), step, step ? RoomCodes::STATE_FAYAN : 0));
        GlobalObject::LoginUser()->setGold("500");
        supergift* picker = t.c().comsupergift;
        // Index 6 is seat 7, whose player id 20007 is expected in the command.
        t.room->operations().ShowSuperGift(t.room->state().roomusers.at(6));
        QCOMPARE(t.c().lbmianban->text(), QStringLiteral("赠送玩家高级礼物"));
        QCOMPARE(picker->txttitle->text(), QStringLiteral("给[7]号玩家赠送高级礼物"));
        QTRY_COMPARE(picker->listcom->count(), 1);
        QCOMPARE(t.requests("Gift.GetSuperGifts"), 1);
        picker->listcom->setCurrentRow(0);
        tap(picker->sendButton);
        if (step == 0) {
            QCOMPARE(dataObject(waitSent(t, "SUPERGIFT").value(0)).value("TargetUser").toInt(), 20007);
            QVERIFY(t.c().groupmianban->isHidden());
            return;
        }
        // This message comes through the room's prompts, not through the Alert boxes that
        // openAlerts() reads.
        QCOMPARE(t.prompts.alerts, QStringList{"游戏已经开始了，无法赠送高级礼物"});
        QVERIFY(onTop(*t.room, picker->listcom));
        QCOMPARE(picker->listcom->currentRow(), 0);
        QCOMPARE(t.sentOnceTimersRanOut(), QStringList{});
    }

    // Two replies leave the old rows alone, empty text and malformed XML; the others replace them,
    // with nothing if they hold no rows. The label repeats the price as it was written, while the
    // record holds a number, so the two can differ.
    void giftListReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("firstPoint");
        QTest::addColumn<int>("firstGift");
        const QStringList before{"玫瑰[10金币]"};
        QTest::newRow("empty text keeps the rows") << QByteArray() << before << 10 << 4;
        QTest::newRow("malformed keeps the rows") << QByteArray("<NewDataSet><ds><ID>1</ds>") << before << 10 << 4;
        QTest::newRow("plain text empties") << QByteArray("没有礼物") << QStringList() << 0 << 0;
        QTest::newRow("no rows empties") << QByteArray("<NewDataSet/>") << QStringList() << 0 << 0;
        QTest::newRow("missing price") << giftRows({"ID=3;GiftName=鲜花;Gift=2"}) << QStringList{"鲜花[金币]"} << 0 << 2;
        // Element names are matched with their case: "gift" is the record's key but not an element
        // that is read, so the number stays 0.
        QTest::newRow("lower-case gift is not read") << giftRows({"ID=3;GiftName=鲜花;Point=5;gift=9"})
                                                    << QStringList{"鲜花[5金币]"} << 5 << 0;
        // 4294967306 is 2 to the power of 32 plus 10, so it wraps to 10 in 32 bits, and 12.9 loses
        // its fraction. The label still shows the long number.
        QTest::newRow("ints wrap and truncate") << giftRows({"ID=3;GiftName=金;Point=4294967306;Gift=12.9"})
                                               << QStringList{"金[4294967306金币]"} << 10 << 12;
        QTest::newRow("not a number") << giftRows({"ID=3;GiftName=金;Point=abc"}) << QStringList{"金[abc金币]"} << 0 << 0;
    }
    void giftListReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, labels);
        QFETCH(int, firstPoint);
        QFETCH(int, firstGift);
        Table t;
        gift* picker = t.c().comgift;
        // The reply handler is called directly, so no web service is needed. The list starts with
        // the rose, chosen, so that both the rows and the choice have something to lose.
        picker->GetGiftsBack(QString::fromUtf8(giftRows({rose})));
        picker->listcom->setCurrentRow(0);
        picker->GetGiftsBack(QString::fromUtf8(reply));
        QStringList shown;
        for (const ShopEntry& entry : picker->listcom->entries())
            shown << entry.label;
        QCOMPARE(shown, labels);
        // The records and the visible rows have to stay equal in number.
        QCOMPARE(picker->gifts.size(), labels.size());
        if (!labels.isEmpty()) {
            // A record has all eleven keys even when the reply gave three elements, as in the rows
            // for 鲜花.
            QCOMPARE(picker->gifts.first().size(), 11);
            QCOMPARE(picker->gifts.first().value("Point").toInt(), firstPoint);
            QCOMPARE(picker->gifts.first().value("gift").toInt(), firstGift);
        }
        // Only a reply that left the rows keeps the choice.
        QCOMPARE(picker->listcom->selectedItems().size(), labels == QStringList{"玫瑰[10金币]"} ? 1 : 0);
    }
};

QTEST_MAIN(tst_RoomSidePanels)
#include "tst_RoomSidePanels.moc"
