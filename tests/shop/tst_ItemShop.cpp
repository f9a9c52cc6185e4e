/*
 * Runs the daoju page inside a LobbyBackends window against canned web replies and checks labels,
 * alerts and the queries that reach the server. init() sets the replies and the signed-in user's
 * balances before it builds the page, since the page reads both when it is shown. A purchase test
 * then opens the page, picks a row, types a count, taps btnPay and answers the question. Replies
 * arrive through the event loop, so their effects are awaited with QTRY macros, while what the
 * page does on its own is compared at once.
 */
#include <QLineEdit>
#include <QtTest>

#include "LobbyFixture.h"
#include "ShopTestKit.h"
#include "app/AlertShow.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/User.h"
#include "platform/ManualClock.h"
#include "shop/ShopList.h"
#include "shop/daoju.h"
#include "skins/SkinButton.h"

using namespace ShopTestKit;

// The item shop: what it shows, what it checks, what a confirmed purchase sends and how it
// reports the answer.
class tst_ItemShop : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LobbyBackends> m_env;
    // Deleted by hand in cleanup(), before m_env, because the page was built on that environment's
    // window.
    daoju* m_page = nullptr;

    // The tests address these rows by index. Rows 0 and 1 are the two items whose count is capped
    // by a balance of the user; row 2 has no such cap and its own price, so its label cannot be
    // mistaken for another.
    static QByteArray catalogue()
    {
        return rows({"ID=56;DJName=黑麦清除卡;DJGold=20", "ID=57;DJName=淹死清除卡;DJGold=20",
                     "ID=58;DJName=X;DJGold=30"});
    }
    // Opens the page and waits for its items.
    void open()
    {
        m_page->Show();
        // Show() only starts the request; the rows exist once its reply has been handled.
        QTRY_COMPARE(m_page->optionlist->count(), 3);
    }
    // Types the count key by key, so it passes the field's own input filter as a player's typing
    // would. The final comparison stops a test whose count was altered on the way in.
    void choose(int row, const QString& count)
    {
        pick(m_page->optionlist, row);
        // The keys add to what the field already holds, so it has to be emptied first.
        m_page->txtCount->clear();
        QTest::keyClicks(m_page->txtCount, count);
        QCOMPARE(m_page->txtCount->text(), count);
    }
    QStringList purchases() const { return sentQueries(*m_env, "ClientDaoJu.BuyDaoJuByCount"); }

private slots:
    void init()
    {
        m_env = std::make_unique<LobbyBackends>();
        m_env->web.setReply("DaoJu.GetDaoJu", catalogue());
        // The refresh gets a bare word instead of a user document: the tests count these requests
        // but work with the balances set below.
        m_env->web.setReply("ClientUser.GetLoginUserInfo_New", "nouser");
        User* user = GlobalObject::LoginUser();
        user->setGold("1500");
        user->setCharm("30");
        user->setScore("320");
        user->setAct("4");
        // These two are the caps for rows 0 and 1: two of item 56 may be bought and none of item
        // 57.
        user->setHeiMai(2);
        user->setYanSi(0);
        user->setKnife("1");
        user->setLeader("3");
        user->setMemory("2");
        GlobalObject::setCTK("2027-01-01");
        m_page = new daoju(&m_env->window);
        place(m_page, *m_env);
    }
    void cleanup()
    {
        // The page goes first, while the window it was built on still exists.
        delete m_page;
        m_env.reset();
    }

    void showFillsTheLabelsAndLoadsTheItems()
    {
        m_page->Show();
        // No waiting here: Show() fills the labels from the user held in memory, before any reply
        // can arrive.
        QCOMPARE(m_page->lbgold->text(), QString("1500"));
        QCOMPARE(m_page->lbheimai->text(), QString("2"));
        QCOMPARE(m_page->lbyansi->text(), QString("0"));
        QCOMPARE(m_page->lbrunaway->text(), QString("1650"));
        QCOMPARE(m_page->lbCTK->text(), QString("2027-01-01"));
        QTRY_COMPARE(m_page->optionlist->count(), 3);
        // The label is built from two cells: DJName=X and DJGold=30 give X(价值：30金币). The ID stays
        // out of it and is kept as the entry's value.
        QCOMPARE(m_page->optionlist->item(2)->text(), QString("X(价值：30金币)"));
        QCOMPARE(m_page->optionlist->entries().at(2).value, QString("58"));
        QCOMPARE(sent(*m_env, "DaoJu.GetDaoJu"), 1);
        QTRY_COMPARE(sent(*m_env, "ClientUser.GetLoginUserInfo_New"), 1);
        // The time parameter follows the method name directly, so no user key stands between them
        // as it does in a purchase.
        QCOMPARE(m_env->requests("DaoJu.GetDaoJu").first().count("&method=DaoJu.GetDaoJu&t="), 1);
        // A player sees the labels, the buy row and the items where they are.
        QWidget& w = m_env->window;
        QCOMPARE(shownAt(*m_env, m_page->lbgold), m_page->lbgold);
        QCOMPARE(shownAt(*m_env, m_page->btnPay), m_page->btnPay);
        // visualItemRect() answers in viewport coordinates, so the point is mapped from the
        // viewport and not from the list itself.
        const QPoint row = m_page->optionlist->visualItemRect(m_page->optionlist->item(0)).center();
        QCOMPARE(w.childAt(m_page->optionlist->viewport()->mapTo(&w, row)), m_page->optionlist->viewport());
        // The labels keep their values until the next opening.
        GlobalObject::LoginUser()->setGold("1");
        QCOMPARE(m_page->lbgold->text(), QString("1500"));
        save(w, "daoju");
    }

    // What "是" buys is the row and count that were checked and asked about.
    void confirmedPurchaseSendsWhatWasAsked_data()
    {
        // Names what happens between the question and its answer.
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("nothing changed") << "";
        QTest::newRow("another row") << "row";
        QTest::newRow("another count") << "count";
        QTest::newRow("list reloaded") << "reload";
    }
    void confirmedPurchaseSendsWhatWasAsked()
    {
        QFETCH(QString, meanwhile);
        open();
        // The leading zeros show that the count is sent as typed: 007 passes the check as a number
        // and still goes out as 007.
        choose(2, "007");
        LobbyBackends::tap(m_page->btnPay);
        QCOMPARE(m_env->openAlerts(), QStringList{"提示|确定要购买道具[X(价值：30金币)]吗？"});
        // Kept from before the change, so the answer goes to the question that was asked about row
        // 2.
        AlertShow* question = m_env->lastAlert();
        if (meanwhile == "row")
            pick(m_page->optionlist, 0);
        else if (meanwhile == "count")
            QTest::keyClicks(m_page->txtCount, "99");
        else if (meanwhile == "reload") {
            m_page->Show();
            QTRY_COMPARE(sent(*m_env, "DaoJu.GetDaoJu"), 2);
            // The request count rises before the reply is handled. The cleared selection is the
            // sign that the new rows are in, and that there is nothing left on the list to read
            // the purchase from.
            QTRY_VERIFY(!m_page->optionlist->selectedEntry());
        }
        answer(question, "是");
        QTRY_COMPARE(purchases().size(), 1);
        // Item 58 and count 007 are expected in all four cases, even with row 0 selected or
        // nothing selected by now. The value after t= varies and is left out of the comparison.
        QVERIFY2(purchases().first().startsWith(
                     "&method=ClientDaoJu.BuyDaoJuByCount&uk=DEMOKEY0001&DaoJuid=58&count=007&t="),
                 qPrintable(purchases().first()));
    }

    void checksBeforeTheQuestion_data()
    {
        QTest::addColumn<int>("row"); // -1: none selected
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("shown");
        const QString wrongCount = "系统提示|请输入正确的购买数量";
        QTest::newRow("no row") << -1 << "1" << "系统提示|请在列表中选择要购买的道具";
        QTest::newRow("empty count") << 2 << "" << wrongCount;
        QTest::newRow("0") << 2 << "0" << wrongCount;
        QTest::newRow("000") << 2 << "000" << wrongCount;
        // One above the largest 32-bit signed number, 2147483647, which the last row below
        // accepts.
        QTest::newRow("2147483648") << 2 << "2147483648" << wrongCount;
        // This is 2 to the power 32, plus 1. Cut to 32 bits it would read as 1 and pass, so it has
        // to be refused as a whole.
        QTest::newRow("4294967297") << 2 << "4294967297" << wrongCount;
        // The user's balance is 2, so 3 is refused here, and 2 itself still reaches the question
        // further down.
        QTest::newRow("black mic over the cap")
            << 0 << "3" << "系统提示|您的黑麦次数为[2]次，最多可购买[2]张黑麦清除卡";
        QTest::newRow("drowned with none") << 1 << "1" << "系统提示|您的淹死次数为[0]次，最多可购买[0]张淹死清除卡";
        QTest::newRow("black mic at the cap") << 0 << "2" << "提示|确定要购买道具[黑麦清除卡(价值：20金币)]吗？";
        QTest::newRow("any count of another item") << 2 << "2147483647" << "提示|确定要购买道具[X(价值：30金币)]吗？";
    }
    void checksBeforeTheQuestion()
    {
        QFETCH(int, row);
        QFETCH(QString, count);
        QFETCH(QString, shown);
        std::unique_ptr<ManualClock> clock;
        open();
        if (row >= 0) {
            choose(row, count);
        } else {
            // Set directly, because choose() would also select a row.
            m_page->txtCount->setText(count);
        }
        // Created after open(), so the page loads in real time and just the question's timeout is
        // stepped by hand.
        clock = std::make_unique<ManualClock>();
        LobbyBackends::tap(m_page->btnPay);
        QCOMPARE(m_env->openAlerts(), QStringList{shown});
        // Left unanswered, a question closes by itself and buys nothing.
        clock->advance(5000);
        QVERIFY(m_env->openAlerts().isEmpty());
        // That nothing was sent can be told only after settling; right after the advance a request
        // could still be on its way.
        settle(*m_env);
        QVERIFY(purchases().isEmpty());
    }

    void answerIsReported_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        // Whether a refresh of the user follows the purchase. Of these replies only nogold goes
        // without one.
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("ok") << QByteArray("ok") << "道具购买成功！" << true;
        QTest::newRow("nogold") << QByteArray("nogold") << "道具购买失败，金币不足！" << false;
        // The match is exact in case. Any reply here other than ok and nogold gives the error text
        // and still refreshes the user.
        QTest::newRow("OK is not ok") << QByteArray("OK") << "购买道具出现异常错误！" << true;
        QTest::newRow("empty") << QByteArray() << "购买道具出现异常错误！" << true;
    }
    void answerIsReported()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        QFETCH(bool, refreshed);
        m_env->web.setReply("ClientDaoJu.BuyDaoJuByCount", reply);
        open();
        // Waits for the refresh that opening the page causes, so that a second one can be put down
        // to the purchase.
        QTRY_COMPARE(sent(*m_env, "ClientUser.GetLoginUserInfo_New"), 1);
        choose(2, "1");
        LobbyBackends::tap(m_page->btnPay);
        answer(m_env->lastAlert(), "是");
        QTRY_COMPARE(m_env->openAlerts(), QStringList{"系统提示|" + shown});
        QTRY_COMPARE(sent(*m_env, "ClientUser.GetLoginUserInfo_New"), refreshed ? 2 : 1);
        settle(*m_env);
        // Where no refresh is expected, the check above passes at once with 1. Counting again
        // after settling catches a late one.
        QCOMPARE(sent(*m_env, "ClientUser.GetLoginUserInfo_New"), refreshed ? 2 : 1);
        // The list keeps its rows and the selection, the count its text.
        QCOMPARE(m_page->optionlist->selectedEntry()->value, QString("58"));
        QCOMPARE(m_page->txtCount->text(), QString("1"));
    }

    // An ID that contains & and = must stay one value: 58&count=1 goes out as 58%26count%3D1, so
    // it cannot add a count of its own ahead of the real count=2.
    void itemIdFromTheReplyIsEncoded()
    {
        m_env->web.setReply("DaoJu.GetDaoJu", rows({"ID=58&count=1;DJName=Y;DJGold=1"}));
        m_page->Show();
        QTRY_COMPARE(m_page->optionlist->count(), 1);
        choose(0, "2");
        LobbyBackends::tap(m_page->btnPay);
        answer(m_env->lastAlert(), "是");
        QTRY_COMPARE(purchases().size(), 1);
        QVERIFY(purchases().first().startsWith("&method=ClientDaoJu.BuyDaoJuByCount&uk=DEMOKEY0001&DaoJuid=58%26count%3D1&count=2&t="));
    }

    // The result starts with 1 because a fresh page already has 1 in the field. The typed 3 and 4
    // are added to it, while the minus, the letter and the space are dropped.
    void countTakesOnlyDigits()
    {
        QTest::keyClicks(m_page->txtCount, "-3a4 ");
        QCOMPARE(m_page->txtCount->text(), QString("134"));
    }
};

// The include below is needed because the Q_OBJECT class is defined in a .cpp file, where moc's
// output has to be pulled in by hand.
QTEST_MAIN(tst_ItemShop)
#include "tst_ItemShop.moc"
