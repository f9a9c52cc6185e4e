/*
 * Opens the real first view in a 640 by 960 window, against a fake web service and, where a table
 * is needed, a fake room server, and asks through childAt() which widget a finger would meet.
 * init() builds a fresh set-up for each test function and data row, and cleanup() takes it down in
 * a fixed order. The tests show one screen over another, change what lies underneath, and check
 * that the same point still belongs to the upper one. m_view is valid only between init() and
 * cleanup().
 */
#include <QLineEdit>
#include <QtTest>

#include "FakeWebService.h"
#include "RoomTestKit.h"
#include "TestCa.h"
#include "app/Alert.h"
#include "app/MyLabel.h"
#include "channels/MessageTicker.h"
#include "lobby/mianban.h"
#include "login/login.h"
#include "platform/Device.h"
#include "platform/ImageView.h"
#include "platform/SharedObject.h"
#include "room/RoomControls.h"
#include "shell/main.h"
#include "skins/SkinButton.h"

using namespace RoomTestKit;

namespace {

void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// childAt() returns the deepest child at a point, often a label or button within a screen, so
// descendants count as the screen itself. A null widget, from a point with nothing under it, gives
// false.
bool inside(const QWidget* widget, const QWidget* screen)
{
    return widget && (widget == screen || screen->isAncestorOf(widget));
}

} // namespace

// What a player sees in the real first view when one screen is shown over another: the widget
// under a point belongs to the screen on top, whatever showed last.
class tst_Stacking : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_ca.ok()); }

    void init()
    {
        m_web = std::make_unique<FakeWebService>();
        m_web->setPage("/2015/checkreg.aspx", [](const FakeRequest&) { return QByteArray("1"); });
        QVERIFY(m_web->start(m_ca.certFile(), m_ca.keyFile()));
        m_data = std::make_unique<QTemporaryDir>();
        signIn(*m_data);
        // The sign-in state takes its web host when it is made: make it again with this one.
        GlobalObject::tearDown();
        // Starts from a copy of the current configuration, so what is not set here stays as it was
        // after signIn().
        AppConfig config = AppConfig::current();
        config.webHost = m_web->host();
        config.downloadHost = "127.0.0.1:9"; // nothing answers: the version check stays quiet
        config.extraCaFile = m_ca.caFile();
        AppConfig::setCurrent(config);
        // Key and ID are set after tearDown(), which would otherwise have thrown them away with
        // the old state.
        GlobalObject::setUserKey("K");
        GlobalObject::LoginUser()->setID(viewerId);
        m_window = std::make_unique<QWidget>();
        m_window->resize(640, 960);
        Alert::setHost(m_window.get());
        m_device = std::make_unique<Device>();
        // The window is the parent and owns the view, so m_view is a plain pointer that is never
        // deleted by hand.
        m_view = new views::main(m_device.get(), m_window.get());
        m_view->setGeometry(m_window->rect());
        m_window->show();
        // A widget can hold the keyboard focus only in an active window, and the registration test
        // waits for hasFocus().
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_view->view1_creationCompleteHandler();
    }
    // The room is disposed of while the view still exists. Resetting the window then deletes the
    // view, and the device goes after it because the view was given a pointer to it. The web
    // service and the shared state are dropped once no screen is left to use them.
    void cleanup()
    {
        m_view->roomScreen()->Dispose();
        m_window.reset();
        m_device.reset();
        Alert::setHost(nullptr);
        m_web.reset();
        Global::tearDown();
        GlobalObject::tearDown();
        Size::clear();
    }

    void registrationFormComesUpOverSignIn()
    {
        QVERIFY(inside(atCentre(), m_view->loginview()));
        tap(m_view->loginScreen()->btnReg());
        QVERIFY(inside(atCentre(), m_view->regview()));
        m_window->grab().save(QDir::temp().filePath("quorvel-stacking-registration.png"));

        // The form works where it shows: leaving the account input asks whether it is free.
        auto* account = m_view->regview()->findChild<QLineEdit*>("txtAccount");
        auto* qq = m_view->regview()->findChild<QLineEdit*>("txtQQ");
        // Checks the input itself at its own middle, since the form could be on top at the centre
        // of the view and still have this input covered.
        QVERIFY(inside(m_view->childAt(account->mapTo(m_view, account->rect().center())), account));
        QTest::mouseClick(account, Qt::LeftButton);
        QTRY_VERIFY(account->hasFocus());
        QTest::keyClicks(account, "newbie");
        // This click moves the focus out of the account input, and that is what sends the check.
        // The typed name alone would not show that leaving the field works.
        QTest::mouseClick(qq, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(checks().contains("/2015/checkreg.aspx?t=account&n=newbie"), 20000);

        tap(m_view->regview()->findChild<SkinButton*>("btnsystemclose"));
        QVERIFY(inside(atCentre(), m_view->loginview()));
    }

    // Each row names one way out of the room. The test body turns the name into an action, except
    // for the refusal, which is already decided by the server's reply to INROOM.
    void panelStaysOverTheLobbyWhenTheRoomIsLeft_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("back key") << "back key";
        QTest::newRow("back to hall") << "BackToHall";
        QTest::newRow("refusal word") << "refusal";
        QTest::newRow("ready refused with ERROR") << "READYERROR";
        QTest::newRow("idle exit") << "idle";
    }
    void panelStaysOverTheLobbyWhenTheRoomIsLeft()
    {
        QFETCH(QString, way);
        ManualClock clock;
        FakeRoomServer server;
        QVERIFY(server.start());
        // The refusal row gets a bare word in place of a room snapshot, so the viewer is turned
        // away. The other rows get a table with player 20001 at 1 and the viewer at 0.
        const QJsonValue reply = way == "refusal" ? QJsonValue("ERRORPWD") : QJsonValue(snapshot({seat(20001, 1), seat(viewerId, 0)}));
        server.on("INROOM", [&server, reply](const FakeRoomFrame&) { server.send("INROOM", reply); });
        roomphone* room = m_view->roomScreen();
        Prompts prompts;
        prompts.install(*room);
        m_view->loginview()->hide();
        m_view->showRoom(roomFor(server));
        // A refused viewer has no entered line to wait for. In that row the panel is opened before
        // anything waits for the reply, and the refusal arrives during the later wait for the
        // lobby.
        if (way != "refusal")
            QTRY_VERIFY_WITH_TIMEOUT(countLine(room->publicLog(), enteredLine) == 1, 20000);

        tap(room->controls().btnyou);
        QVERIFY(inside(atCentre(), m_view->mianbanview()));
        // Remembers the exact widget under the centre. Comparing pointers at the end is stricter
        // than inside(): the panel must show the same page, not just be on top.
        QWidget* page = atCentre();

        if (way == "back key")
            emit m_device->backKey();
        else if (way == "BackToHall")
            room->BackToHall();
        else if (way == "READYERROR")
            server.send("READYERROR", "ERROR");
        else if (way == "idle")
            clock.advance(4 * 60000);
        QTRY_VERIFY_WITH_TIMEOUT(m_view->homeview()->isVisible(), 20000);
        QVERIFY(!m_view->roomview()->isVisible());
        QCOMPARE(atCentre(), page);
        m_window->grab().save(QDir::temp().filePath("quorvel-stacking-panel-" + way + ".png"));
    }

    void panelStaysOverSignInAfterDrop()
    {
        FakeRoomServer server;
        QVERIFY(server.start());
        server.on("INROOM", [&server](const FakeRoomFrame&) { server.send("INROOM", snapshot({seat(20001, 1), seat(viewerId, 0)})); });
        roomphone* room = m_view->roomScreen();
        Prompts prompts;
        prompts.install(*room);
        m_view->loginview()->hide();
        m_view->showRoom(roomFor(server));
        QTRY_VERIFY_WITH_TIMEOUT(countLine(room->publicLog(), enteredLine) == 1, 20000);
        tap(room->controls().btnyou);
        QWidget* page = atCentre();
        QVERIFY(inside(page, m_view->mianbanview()));
        // A drop leads back to the sign-in screen and not to the lobby, so the panel has to stay
        // above a different screen here.
        server.send("DROP", "");
        QTRY_VERIFY_WITH_TIMEOUT(m_view->loginview()->isVisible(), 20000);
        QCOMPARE(atCentre(), page);
    }

    void movingTickerLineStaysOnTop()
    {
        ManualClock clock;
        GlobalObject::GlobalSO()->setValue("JINSHANGXIAN", false);
        m_view->ticker()->ShangXian("老猎人");
        QCOMPARE(m_view->ticker()->lines().size(), 1);
        MyLabel* line = m_view->ticker()->lines().first();
        // Half of the moving time puts the line in mid-run, where its middle lies within the view.
        // childAt() could not find it at a point outside, which the check on rect() rules out
        // first.
        clock.advance(MessageTicker::MoveMs / 2);
        const QPoint onLine = line->geometry().center();
        QVERIFY(m_view->rect().contains(onLine));
        QVERIFY(inside(m_view->childAt(onLine), line));
        // The sign-in screen gives way to the lobby, then the registration form opens.
        m_view->loginview()->hide();
        m_view->showLobby();
        // The line's middle is worked out again for each check, so the test does not depend on the
        // line staying where it was when the screens change.
        QVERIFY(inside(m_view->childAt(line->geometry().center()), line));
        m_view->showSystemPanel("");
        QVERIFY(inside(m_view->childAt(line->geometry().center()), line));
    }

private:
    QWidget* atCentre() const { return m_view->childAt(m_view->rect().center()); }
    // Splits each request line at its spaces and keeps the second part, the target, such as
    // "/2015/checkreg.aspx?t=account&n=newbie". value(1) gives an empty entry, not a failed
    // assertion, if a line has no space.
    QList<QByteArray> checks() const
    {
        QList<QByteArray> targets;
        for (const QByteArray& line : m_web->requestLines())
            if (line.contains("/2015/checkreg.aspx"))
                targets << line.split(' ').value(1);
        return targets;
    }

    TestCa m_ca;
    std::unique_ptr<FakeWebService> m_web;
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<Device> m_device;
    views::main* m_view = nullptr;
};

QTEST_MAIN(tst_Stacking)
#include "tst_Stacking.moc"
