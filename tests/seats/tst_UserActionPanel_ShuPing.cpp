// The player panel as a player meets it: opened on a seat, its buttons found where they are
// drawn and tapped, its message boxes answered, its web requests read off the fake service.
#include <algorithm>

#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include "FakeWebService.h"
#include "TestCa.h"
#include "app/Alert.h"
#include "app/AlertShow.h"
#include "app/AppConfig.h"
#include "app/AppStyle.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/SmallButton.h"
#include "app/User.h"
#include "platform/ManualClock.h"
#include "platform/Timer.h"
#include "seats/UserActionPanel_ShuPing.h"
#include "skins/TileLayout.h"

namespace {

constexpr int viewerId = 10001;

QJsonObject seat(int userId, int position, int identity = 5, bool alive = true, int level = 0, QJsonObject more = {})
{
    QJsonObject user{{"NickName", QStringLiteral("玩家%1").arg(userId)},
                     {"Sex", true},
                     {"UserLevel", QString::number(level)},
                     {"JingYan", "1650"}};
    for (auto it = more.begin(); it != more.end(); ++it)
        user.insert(it.key(), it.value());
    return QJsonObject{{"UserID", userId}, {"Position", position}, {"Identity", identity}, {"Alive", alive},
                       {"IsMaster", false}, {"DiSanFang", false}, {"User", user}};
}

QJsonObject with(QJsonObject record, const QString& key, const QJsonValue& value)
{
    record.insert(key, value);
    return record;
}

QJsonObject room(int step, int status = 0, const QJsonObject& more = {})
{
    QJsonObject r{{"Step", step}, {"Status", status}, {"Protect", "false"}, {"CunZhangDead", false}};
    for (auto it = more.begin(); it != more.end(); ++it)
        r.insert(it.key(), it.value());
    return r;
}

QJsonObject request(const QJsonValue& user, const QJsonObject& roomRecord, const QJsonObject& viewer, int position,
                    const QJsonArray& messages = {})
{
    return QJsonObject{{"UserInfo", user},        {"RoomInfo", roomRecord}, {"Position", position},
                       {"ActionUser", viewer},    {"CurrentCount", 0},      {"RepeatCount", 0},
                       {"UserMessages", messages}};
}

} // namespace

class tst_UserActionPanel_ShuPing : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestCa> m_ca;
    std::unique_ptr<FakeWebService> m_web;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<ManualClock> m_clock;
    UserActionPanel_ShuPing* m_panel = nullptr;
    QStringList m_calls;

    UserActionPanel_ShuPing& panel() { return *m_panel; }

    // What a finger finds at the middle of `w`, once the panel's content is scrolled to it as a
    // player would: true when it is `w` or one of its children.
    bool reachable(QWidget* w) const
    {
        if (w->isHidden() || !w->isVisible())
            return false;
        auto* content = m_panel->findChild<QScrollArea*>();
        if (content->widget()->isAncestorOf(w))
            content->ensureWidgetVisible(w, 0, 0);
        const QPoint at = w->mapTo(m_window.get(), w->rect().center());
        for (QWidget* found = m_window->childAt(at); found; found = found->parentWidget())
            if (found == w)
                return true;
        return false;
    }
    // The tile's buttons a player can tap, in reading order.
    QStringList tileLabels()
    {
        QCoreApplication::sendPostedEvents();
        QList<SmallButton*> buttons;
        for (SmallButton* b : panel().buttonGroup->findChildren<SmallButton*>())
            if (reachable(b))
                buttons << b;
        std::sort(buttons.begin(), buttons.end(), [](SmallButton* a, SmallButton* b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        QStringList labels;
        for (SmallButton* b : buttons)
            labels << b->label();
        return labels;
    }
    void tap(QWidget* w)
    {
        QCoreApplication::sendPostedEvents();
        QVERIFY2(reachable(w), qPrintable(w->objectName() + " is not where a finger can reach it"));
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    QList<AlertShow*> openBoxes() const
    {
        QList<AlertShow*> boxes;
        for (AlertShow* box : m_window->findChildren<AlertShow*>())
            if (box->isOpen())
                boxes << box;
        return boxes;
    }
    QStringList alerts() const
    {
        QStringList texts;
        for (AlertShow* box : openBoxes())
            texts << box->message();
        return texts;
    }
    QList<QByteArray> requests(const QByteArray& method) const
    {
        QList<QByteArray> lines;
        for (const QByteArray& line : m_web->requestLines())
            if (line.contains("&method=" + method + "&"))
                lines << line;
        return lines;
    }
    // Lets the web requests in flight come back.
    void settle() { QTest::qWait(300); }
    void record()
    {
        auto& p = panel();
        connect(&p, &UserActionPanel_ShuPing::actionRequested, this, [this](int a, int id, int s, int l) {
            m_calls << QStringLiteral("DoAction %1 %2 %3 %4").arg(a).arg(id).arg(s).arg(l);
        });
        connect(&p, &UserActionPanel_ShuPing::voteRequested, this,
                [this](int id, int s) { m_calls << QStringLiteral("DoVote %1 %2").arg(id).arg(s); });
        connect(&p, &UserActionPanel_ShuPing::qiangWeiRequested, this,
                [this](int id) { m_calls << QStringLiteral("DoQiangWei %1").arg(id); });
        connect(&p, &UserActionPanel_ShuPing::kickRequested, this,
                [this](int id) { m_calls << QStringLiteral("DoKick %1").arg(id); });
        connect(&p, &UserActionPanel_ShuPing::daiZouRequested, this,
                [this](int id) { m_calls << QStringLiteral("DoSelectDaiZou %1").arg(id); });
        connect(&p, &UserActionPanel_ShuPing::jiChengRequested, this,
                [this](int id) { m_calls << QStringLiteral("DoSelectJiCheng %1").arg(id); });
        auto recordUser = [this](const char* name) {
            return [this, name](const QJsonObject& u) {
                m_calls << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(u.value("UserID").toInt());
            };
        };
        connect(&p, &UserActionPanel_ShuPing::giftRequested, this, recordUser("ShowGift"));
        connect(&p, &UserActionPanel_ShuPing::superGiftRequested, this, recordUser("ShowSuperGift"));
        connect(&p, &UserActionPanel_ShuPing::biaoJiRequested, this, recordUser("ShowBiaoJi"));
        connect(&p, &UserActionPanel_ShuPing::userMessageRequested, this, [this](const QString& t, const QString& x) {
            m_calls << QStringLiteral("ShowUserMessage %1|%2").arg(t, x);
        });
    }
    static void save(QWidget& w, const QString& name)
    {
        const QString folder = QDir::temp().filePath(QStringLiteral("quorvel-uikit"));
        QDir().mkpath(folder);
        w.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

private slots:
    void initTestCase()
    {
        m_ca = std::make_unique<TestCa>();
        QVERIFY(m_ca->ok());
        m_web = std::make_unique<FakeWebService>();
        QVERIFY(m_web->start(m_ca->certFile(), m_ca->keyFile()));
    }

    void init()
    {
        GlobalObject::tearDown();
        Size::setClient(640, 960);
        AppConfig config;
        config.dataDir = m_dir.path();
        config.webHost = m_web->host();
        config.extraCaFile = m_ca->caFile();
        AppConfig::setCurrent(config);
        GlobalObject::setUserKey(QStringLiteral("K"));
        GlobalObject::LoginUser()->setID(viewerId);
        m_window = std::make_unique<QWidget>();
        m_window->resize(640, 960);
        AppStyle::install(m_window.get());
        Alert::setHost(m_window.get());
        m_clock = std::make_unique<ManualClock>();
        // Where the room screen puts it on a 640×960 screen.
        m_panel = new UserActionPanel_ShuPing(m_window.get());
        m_panel->setGeometry(125, 200, 390, 560);
        m_panel->hide();
        m_window->show();
        m_calls.clear();
        record();
    }
    void cleanup()
    {
        m_window.reset();
        m_clock.reset();
        Alert::setHost(nullptr);
        Global::tearDown();
        GlobalObject::tearDown();
    }
    void cleanupTestCase()
    {
        m_web.reset();
        m_ca.reset();
    }

    void newPanelIsClosedWithOnlyTheSocialButtonsInItsTile()
    {
        QVERIFY(panel().isHidden());
        QVERIFY(!panel().UserInfo());
        QVERIFY(panel().actiongroup->isHidden());
        QVERIFY(panel().buttonGroup->isHidden());
        QVERIFY(panel().groupQingLv->isHidden());
        QCOMPARE(panel().levelSource(), QString());
        QCOMPARE(panel().loversCaption->text(), QString());
        // Tapping the own seat before a game, with nothing else on offer.
        panel().Show(request(seat(viewerId, 4), room(0), seat(viewerId, 4), 4));
        QVERIFY(reachable(&panel()));
        QCOMPARE(tileLabels(), (QStringList{"送礼", "高级", "好友", "拉黑"}));
        QVERIFY(reachable(panel().closeButton));
        // The close button sits at the top right, 2 pixels in, over the title strip.
        QCOMPARE(panel().closeButton->geometry().topRight(), QPoint(panel().width() - 3, 2));
    }


    // Which buttons a viewer finds on a seat when the panel opens: before a game, during one,
    // at night by role, in the vote, and while the shot's or the successor's window runs.
    void offeredButtons_data()
    {
        QTest::addColumn<QJsonObject>("viewer");
        QTest::addColumn<QJsonObject>("target");
        QTest::addColumn<QJsonObject>("roomRecord");
        QTest::addColumn<int>("ticks"); // -1: the countdown is not running
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("offered");
        const QStringList social{"送礼", "高级", "好友", "拉黑"};
        const QStringList game{"记录", "标记"};
        auto plus = [](QStringList front, const QStringList& back) { return front << back; };
        const QJsonObject vip2 = seat(viewerId, 4, 5, true, 2);
        const QJsonObject host = with(seat(viewerId, 4), "IsMaster", true);
        const QJsonObject fayan = room(1, 3);
        const QJsonObject night = room(1, 1);
        const QJsonObject vote = room(2, 5);

        QTest::newRow("VIP 2 on VIP 1") << vip2 << seat(20003, 3, 5, true, 1) << room(0) << -1 << ""
                                        << plus({"抢位"}, social);
        QTest::newRow("VIP 2 on VIP 2") << vip2 << seat(20003, 3, 5, true, 2) << room(0) << -1 << "" << social;
        QTest::newRow("VIP 2 on the own seat") << vip2 << vip2 << room(0) << -1 << "" << social;
        QTest::newRow("VIP 2, protected room") << vip2 << seat(20003, 3, 5, true, 1) << room(0, 0, {{"Protect", "True"}})
                                               << -1 << "" << social;
        QTest::newRow("VIP 2, room without Protect")
            << vip2 << seat(20003, 3, 5, true, 1) << QJsonObject{{"Step", 0}} << -1 << "" << social;
        QTest::newRow("host on a plain player") << host << seat(20003, 3) << room(0) << -1 << "" << plus({"踢出"}, social);
        QTest::newRow("host on a VIP") << host << seat(20003, 3, 5, true, 1) << room(0) << -1 << "" << social;
        QTest::newRow("host, room without Protect")
            << host << seat(20003, 3) << QJsonObject{{"Step", 0}} << -1 << "" << social;
        QTest::newRow("creator on the own seat, protected")
            << seat(viewerId, 4) << seat(viewerId, 4) << room(0, 0, {{"Protect", "true"}, {"CreateID", "10001"}}) << -1
            << "" << plus({"踢出"}, social);
        QTest::newRow("creator on a VIP") << seat(viewerId, 4) << seat(20003, 3, 5, true, 2)
                                          << room(0, 0, {{"CreateID", "10001"}}) << -1 << "" << plus({"踢出"}, social);
        QTest::newRow("creator during a game") << seat(viewerId, 4) << seat(20003, 3)
                                               << room(1, 3, {{"CreateID", "10001"}}) << -1 << "" << plus(game, social);
        QTest::newRow("during a game") << seat(viewerId, 4) << seat(20003, 3) << fayan << 10 << "" << plus(game, social);

        QTest::newRow("werewolf at night") << seat(viewerId, 4, 1) << seat(20003, 3) << night << 3 << ""
                                           << plus(plus({"杀死"}, game), social);
        QTest::newRow("werewolf on the own seat") << seat(viewerId, 4, 1) << seat(viewerId, 4, 1) << night << 3 << ""
                                                  << plus(plus({"杀死"}, game), social);
        QTest::newRow("werewolf on a dead seat") << seat(viewerId, 4, 1) << seat(20003, 3, 5, false) << night << 3 << ""
                                                 << plus(game, social);
        QTest::newRow("dead werewolf") << seat(viewerId, 4, 1, false) << seat(20003, 3) << night << 3 << ""
                                       << plus(game, social);
        QTest::newRow("werewolf, countdown stopped") << seat(viewerId, 4, 1) << seat(20003, 3) << night << -1 << ""
                                                     << plus(game, social);
        QTest::newRow("white-eyed wolf") << seat(viewerId, 4, 16) << seat(20003, 3) << night << 3 << ""
                                         << plus(plus({"杀死"}, game), social);
        QTest::newRow("mixed-blood") << seat(viewerId, 4, 10) << seat(20003, 3) << night << 3 << "" << plus(game, social);
        QTest::newRow("mixed-blood of the third side") << with(seat(viewerId, 4, 10), "DiSanFang", true) << seat(20003, 3)
                                                       << night << 3 << "" << plus(plus({"杀死"}, game), social);
        QTest::newRow("seer") << seat(viewerId, 4, 2) << seat(20003, 3) << night << 3 << ""
                              << plus(plus({"验人"}, game), social);
        QTest::newRow("guard") << seat(viewerId, 4, 3) << seat(20003, 3) << night << 3 << ""
                               << plus(plus({"守护"}, game), social);
        QTest::newRow("witch") << seat(viewerId, 4, 4) << seat(20003, 3) << night << 3 << ""
                               << plus(plus({"毒死", "救活"}, game), social);
        const QJsonObject chiefDead = room(1, 1, {{"CunZhangDead", true}});
        for (int role : {2, 3, 4})
            QTest::addRow("role %d, chief dead", role)
                << seat(viewerId, 4, role) << seat(20003, 3) << chiefDead << 3 << "" << plus(game, social);
        QTest::newRow("piper") << seat(viewerId, 4, 12) << seat(20003, 3) << night << 3 << ""
                               << plus(plus({"施法"}, game), social);
        QTest::newRow("love-fool") << seat(viewerId, 4, 14) << seat(20003, 3) << night << 3 << ""
                                   << plus(plus({"爱慕"}, game), social);
        QTest::newRow("villager") << seat(viewerId, 4, 5) << seat(20003, 3) << night << 3 << "" << plus(game, social);
        // The lovers' row lies outside the tile; it shows as its button.
        QTest::newRow("cupid, tick 25") << seat(viewerId, 4, 7) << seat(20003, 3) << night << 25 << ""
                                        << plus(plus({"连情侣"}, game), social);
        QTest::newRow("cupid, tick 26") << seat(viewerId, 4, 7) << seat(20003, 3) << night << 26 << ""
                                        << plus(game, social);
        QTest::newRow("cupid, second night") << seat(viewerId, 4, 7) << seat(20003, 3) << room(2, 1) << 1 << ""
                                             << plus(game, social);

        QTest::newRow("vote") << seat(viewerId, 4) << seat(20003, 3) << vote << 5 << ""
                              << plus(plus({"投票"}, game), social);
        QTest::newRow("vote on the own seat") << seat(viewerId, 4) << seat(viewerId, 4) << vote << 5 << ""
                                              << plus(plus({"投票"}, game), social);
        QTest::newRow("vote on a dead seat") << seat(viewerId, 4) << seat(20003, 3, 5, false) << vote << 5 << ""
                                             << plus(game, social);
        QTest::newRow("vote by a dead viewer") << seat(viewerId, 4, 5, false) << seat(20003, 3) << vote << 5 << ""
                                               << plus(plus({"投票"}, game), social);
        QTest::newRow("vote, countdown stopped") << seat(viewerId, 4) << seat(20003, 3) << vote << -1 << ""
                                                 << plus(game, social);

        QTest::newRow("shot window") << seat(viewerId, 4, 8, false) << seat(20003, 3) << fayan << -1 << "bi"
                                     << plus(QStringList{"枪毙", "记录", "标记"}, social);
        QTest::newRow("shot window, dead seat") << seat(viewerId, 4, 8, false) << seat(20003, 3, 5, false) << fayan << -1
                                                << "bi" << plus(game, social);
        QTest::newRow("successor window") << seat(viewerId, 4) << seat(20003, 3) << fayan << -1 << "cheng"
                                          << plus(QStringList{"继承", "记录", "标记"}, social);
        QTest::newRow("successor window, dead seat") << seat(viewerId, 4) << seat(20003, 3, 5, false) << fayan << -1
                                                     << "cheng" << plus(game, social);
    }
    void offeredButtons()
    {
        QFETCH(QJsonObject, viewer);
        QFETCH(QJsonObject, target);
        QFETCH(QJsonObject, roomRecord);
        QFETCH(int, ticks);
        QFETCH(QString, window);
        QFETCH(QStringList, offered);
        Timer countdown(1000, 60);
        Timer shot(1000, 40);
        Timer successor(1000, 40);
        panel().OnTimer(&countdown);
        panel().ShowBi(&shot);
        panel().ShowCheng(&successor);
        if (ticks >= 0) {
            countdown.start();
            m_clock->advance(qint64(ticks) * 1000);
            QCOMPARE(countdown.currentCount(), ticks);
        }
        if (window == "bi")
            shot.start();
        if (window == "cheng")
            successor.start();
        panel().Show(request(target, roomRecord, viewer, target.value("Position").toInt()));
        QStringList found = tileLabels();
        if (reachable(panel().btnQingLv))
            found.prepend(panel().btnQingLv->label());
        QCOMPARE(found, offered);
    }

    // Buttons closed up: hidden seat buttons take no cell, the social ones keep theirs, and the
    // tile is at most 80 pixels a row.
    void hiddenButtonsLeaveNoGap()
    {
        panel().Show(request(seat(20003, 3), room(0), seat(viewerId, 4), 3));
        QCoreApplication::sendPostedEvents();
        TileLayout* tile = panel().buttonTile;
        const QList<SmallButton*> social{panel().btnSendGift, panel().btnSendSuperGift, panel().friendButton,
                                         panel().blacklistButton};
        QList<QPoint> cells;
        for (SmallButton* b : social)
            cells << b->pos();
        const int columns = tile->columnCount(panel().buttonGroup->width());
        QVERIFY(columns >= 3);
        QCOMPARE(cells[1].y(), cells[0].y());
        QVERIFY(cells[1].x() > cells[0].x());
        QCOMPARE(panel().buttonGroup->maximumHeight(), tile->rowCount(panel().buttonGroup->width()) * 80);
        QCOMPARE(panel().buttonGroup->maximumHeight(), ((4 + columns - 1) / columns) * 80);

        // "投票" takes the first cell and the others move one on; "爱慕" goes before it.
        panel().btnVote->show();
        panel().btnAi->show();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(tileLabels(), (QStringList{"爱慕", "投票", "送礼", "高级", "好友", "拉黑"}));
        QCOMPARE(panel().btnAi->pos(), cells[0]);
        QCOMPARE(panel().btnVote->pos(), cells[1]);
        QCOMPARE(panel().buttonGroup->maximumHeight(), ((6 + columns - 1) / columns) * 80);
        for (SmallButton* b : {panel().btnSha, panel().btnDu, panel().btnJiu, panel().btnChuiMian, panel().btnShou,
                               panel().btnYan, panel().btnQiangWei1, panel().btnBi, panel().btnCheng, panel().btnKick,
                               panel().btnJiLu, panel().btnBiaoJi})
            b->show();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(tileLabels().size(), 18);
        QCOMPARE(panel().buttonGroup->maximumHeight(), ((18 + columns - 1) / columns) * 80);
        QVERIFY(panel().buttonGroup->height() <= panel().buttonGroup->maximumHeight());

        // Hiding them all again gives back the four social buttons where they were.
        panel().Show(request(seat(20003, 3), room(0), seat(viewerId, 4), 3));
        for (SmallButton* b : {panel().btnAi, panel().btnVote, panel().btnBi, panel().btnCheng, panel().btnJiLu,
                               panel().btnBiaoJi})
            b->hide();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(tileLabels(), (QStringList{"送礼", "高级", "好友", "拉黑"}));
        QCOMPARE(panel().btnSendGift->pos(), cells[0]);
        QCOMPARE(panel().buttonGroup->maximumHeight(), ((4 + columns - 1) / columns) * 80);
        // A hidden social button leaves its cell empty.
        panel().btnSendGift->hide();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(panel().btnSendSuperGift->pos(), cells[1]);
    }
};

QTEST_MAIN(tst_UserActionPanel_ShuPing)
#include "tst_UserActionPanel_ShuPing.moc"
