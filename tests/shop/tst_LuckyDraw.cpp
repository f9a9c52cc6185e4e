/*
 * Plays the choujiang page through one draw per test and checks what each reply code does to the
 * result label, the alerts and the user's balances. Two kinds of progress are kept apart: web
 * replies come in real time and are awaited, while the question's timeout and the balance timer
 * move only when the manual clock is advanced. init() therefore installs the clock before it
 * builds and shows the page. A refresh changes the user object first, and the labels catch up on a
 * later tick of the page's timer.
 */
#include <QTcpServer>
#include <QtTest>

#include "DemoData.h"
#include "LobbyFixture.h"
#include "ShopTestKit.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/SmallButton.h"
#include "app/User.h"
#include "platform/BusyIndicator.h"
#include "platform/ManualClock.h"
#include "platform/Timer.h"
#include "shop/choujiang.h"

using namespace ShopTestKit;

// The lucky draw: the question, the waiting state, the prize texts, and the balances that
// follow the signed-in user while the page is shown.
class tst_LuckyDraw : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LobbyBackends> m_env;
    // Lives longer than the page, whose timer depends on it.
    std::unique_ptr<ManualClock> m_clock;
    choujiang* m_page = nullptr;

    // Both halves count: the button can be tapped again and the busy sign is gone.
    bool idle() const { return m_page->btnChouJiang->isEnabled() && !m_page->busy->isVisible(); }
    // Taps the button and confirms; the page is then waiting for the answer.
    void draw()
    {
        LobbyBackends::tap(m_page->btnChouJiang);
        QCOMPARE(m_env->openAlerts(),
                 QStringList{"提示|确定要抽奖，抽奖一次将扣除5个金币或10个礼物券，优先使用礼物券"});
        answer(m_env->lastAlert(), "是");
        // Checked without waiting. The waiting state is entered while the answer is handled, and a
        // wait could let the reply come in and end it.
        QVERIFY(!m_page->btnChouJiang->isEnabled());
        QCOMPARE(shownAt(*m_env, m_page->busy), m_page->busy);
        QCOMPARE(m_page->lbResult->text(), QString());
    }

private slots:
    void init()
    {
        m_env = std::make_unique<LobbyBackends>();
        m_env->web.setReply("ClientUser.GetLoginUserInfo_New", "nouser");
        GlobalObject::LoginUser()->setGift("5");
        GlobalObject::LoginUser()->setGold("1500");
        // Has to exist before the page, so that the timer started by Show() runs on this clock.
        m_clock = std::make_unique<ManualClock>();
        m_page = new choujiang(&m_env->window);
        place(m_page, *m_env);
        m_page->Show();
    }
    void cleanup()
    {
        // Reverse order of init(): the page goes while its clock and its window are still there.
        delete m_page;
        m_clock.reset();
        m_env.reset();
    }

    void prizeTextFollowsTheCode_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("shown");
        // The space at the end is part of the prize text and is compared too.
        QTest::newRow("12 keeps its space") << QByteArray("12") << "奖：领导力+20，挡刀+20，表演+20 ";
        QTest::newRow("6 as 0") << QByteArray("6") << "奖：挡刀值+1";
        QTest::newRow("24") << QByteArray("24") << "奖：挡刀+1";
        // The code is not read as a number: 05 is not taken for 5 but gives the failure text, as
        // an empty reply does.
        QTest::newRow("leading zero") << QByteArray("05") << choujiang::FailureText;
        QTest::newRow("empty") << QByteArray() << choujiang::FailureText;
    }
    void prizeTextFollowsTheCode()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, shown);
        m_env->web.setReply("ClientChouJiang.Start2016", code);
        draw();
        save(m_env->window, "choujiang-waiting");
        QTRY_COMPARE(m_page->lbResult->text(), shown);
        QVERIFY(idle());
        // The failure text also goes to the label, never to an alert, in these cases.
        QVERIFY(m_env->openAlerts().isEmpty());
        QCOMPARE(m_env->requests("ClientChouJiang.Start2016").size(), 1);
        QVERIFY(m_env->requests("ClientChouJiang.Start2016").first().contains(
            "&method=ClientChouJiang.Start2016&uk=DEMOKEY0001&t="));
        // One refresh follows each code of this table, the two that fail included.
        QTRY_COMPARE(sent(*m_env, "ClientUser.GetLoginUserInfo_New"), 1);
        QCOMPARE(shownAt(*m_env, m_page->lbResult), m_page->lbResult);
        save(m_env->window, "choujiang-result");
    }

    // The one word among these replies that is answered with an alert. It leaves the label empty
    // and, as nothing was spent, asks for no refresh.
    void noGoldRefreshesNothing()
    {
        m_env->web.setReply("ClientChouJiang.Start2016", "nogold");
        draw();
        QTRY_COMPARE(m_env->openAlerts(), QStringList{"系统提示|金币不足5个而且礼物券不足10个，无法启动幸运心跳机！"});
        QVERIFY(idle());
        QCOMPARE(m_page->lbResult->text(), QString());
        // Lets a late refresh arrive before the count of 0 is trusted.
        settle(*m_env);
        QCOMPARE(sent(*m_env, "ClientUser.GetLoginUserInfo_New"), 0);
    }

    void refusedConnectionEndsTheWait()
    {
        // Listening briefly gets a free port from the system. Once it is closed again, a
        // connection to it is refused at once instead of running into a timeout.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString host = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        Global::tearDown();
        GlobalObject::setWebHost(host);
        draw();
        QTRY_COMPARE(m_page->lbResult->text(), choujiang::FailureText);
        QVERIFY(idle());
        QVERIFY(m_env->openAlerts().isEmpty());
        // The draw went to the closed port, so the environment's own server must have seen
        // nothing.
        QVERIFY(m_env->web.requestsBeforeMarker().isEmpty());
    }

    void unansweredQuestionDrawsNothing()
    {
        LobbyBackends::tap(m_page->btnChouJiang);
        // The tap alone does not start the wait; the page stays usable while the question is open.
        QVERIFY(idle());
        // Enough for the question to close by itself, which counts as a no.
        m_clock->advance(5000);
        QVERIFY(m_env->openAlerts().isEmpty());
        settle(*m_env);
        QCOMPARE(sent(*m_env, "ClientChouJiang.Start2016"), 0);
        QVERIFY(idle());
    }

    void balancesFollowTheUserWhileShown()
    {
        QCOMPARE(m_page->lbgift->text(), QString("5"));
        QCOMPARE(m_page->lbgold->text(), QString("1500"));
        // This time the refresh brings a real user document, with 88 gold in place of 1500.
        m_env->web.setReply("ClientUser.GetLoginUserInfo_New",
                            DemoData::userDocument("127.0.0.1:9").replace("<Gold>1500</Gold>", "<Gold>88</Gold>"));
        m_env->web.setReply("ClientChouJiang.Start2016", "3");
        draw();
        QTRY_COMPARE(GlobalObject::LoginUser()->Gold(), QString("88"));
        // The user already has 88, but the label still shows 1500 because the clock has not moved.
        QCOMPARE(m_page->lbgold->text(), QString("1500"));
        m_clock->advance(2000);
        QCOMPARE(m_page->lbgold->text(), QString("88"));
        QCOMPARE(m_page->lbResult->text(), QString("罚：领导力-2"));

        m_page->Hide();
        QVERIFY(!m_page->timer->running());
        GlobalObject::LoginUser()->setGold("77");
        // Five times the step that updated the label above. With the timer stopped by Hide(), 77
        // must not appear.
        m_clock->advance(10000);
        QCOMPARE(m_page->lbgold->text(), QString("88"));
        // Shown again: the balances at once, the last result kept.
        m_page->Show();
        QCOMPARE(m_page->lbgold->text(), QString("77"));
        // A long number, so that the saved picture shows how the label copes with it.
        GlobalObject::LoginUser()->setGold("123456789");
        m_clock->advance(2000);
        save(m_env->window, "choujiang-balances");
        QCOMPARE(m_page->lbResult->text(), QString("罚：领导力-2"));
    }
};

QTEST_MAIN(tst_LuckyDraw)
#include "tst_LuckyDraw.moc"
