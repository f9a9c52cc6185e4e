#include <QLineEdit>
#include <QtTest>

#include "DemoLobby.h"
#include "DemoRegistration.h"
#include "DemoRoom.h"
#include "DemoSignIn.h"
#include "FakeHttpServer.h"
#include "FakeWebService.h"
#include "TestCa.h"
#include "app/AppConfig.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "shell/main.h"
#include "shell/quorvel.h"
#include "lobby/homephone.h"
#include "login/login.h"
#include "platform/Device.h"
#include "platform/ImageView.h"
#include "platform/Loose.h"
#include "app/MyLabel.h"
#include "room/RoomRecord.h"
#include "room/RoomControls.h"
#include "room/RoomState.h"
#include "room/roomphone.h"
#include "skins/SkinButton.h"
#include "skins/SkinListView.h"

// A player's first minutes against the local backend, through the real window: the sign-in
// screen, the lobby with its rooms, a seat at a demo table and the system panel over it.
// Each stop is saved as a picture.
class tst_Journey : public QObject {
    Q_OBJECT
private slots:
    void signInThenEnterARoom()
    {
        TestCa ca;
        QVERIFY(ca.ok());
        FakeWebService web;
        DemoAccounts accounts;
        // Demo rooms clear of a local backend that runs meanwhile; the channels and the voice
        // go where nothing answers.
        const DemoLobby lobby(DemoRoom::freeNumbers(DemoLobby::roomCount), "127.0.0.1:9");
        lobby.install(web);
        DemoRegistration::install(web, accounts);
        DemoSignIn::install(web, accounts, "127.0.0.1:9");
        QVERIFY(web.start(ca.certFile(), ca.keyFile()));
        FakeHttpServer download;
        download.setHandler([](const FakeRequest&) { return FakeReply{200, "1.0.0"}; });
        QVERIFY(download.start());
        DemoRoom room(lobby.roomNumber(1), QString());
        QVERIFY2(room.start(), qPrintable(room.startError()));

        QTemporaryDir data;
        AppConfig config;
        config.webHost = web.host();
        config.downloadHost = download.hostAndPort();
        config.extraCaFile = ca.caFile();
        config.dataDir = data.path();
        AppConfig::setCurrent(config);
        QCoreApplication::setApplicationVersion("1.0.0");

        Device device;
        quorvel app(&device);
        app.setFixedSize(640, 960);
        app.show();
        QSignalSpy started(&app, &quorvel::started);
        app.start();
        QVERIFY(started.wait(5000));
        views::main* view = app.firstView();
        login* signIn = view->loginScreen();
        QVERIFY(signIn->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!view->loginScreen()->newslabel()->text().isEmpty(), 20000);
        save(app, "signin");

        QTest::keyClicks(signIn->txtun(), "demo");
        QTest::keyClicks(signIn->txtpwd(), "demo123");
        QTest::mouseClick(signIn->btnLogin(), Qt::LeftButton, {}, signIn->btnLogin()->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(view->homeview()->isVisible(), 20000);
        QVERIFY(!signIn->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!view->lobbyScreen()->rooms().isEmpty(), 20000);
        QTest::qWait(300);
        save(app, "lobby");

        // The first demo room: open, any level.
        int row = -1;
        const auto rooms = view->lobbyScreen()->rooms();
        for (int i = 0; i < rooms.size(); ++i)
            if (Loose::asText(rooms[i]->value("ID")) == QString::number(room.roomId()))
                row = i;
        QVERIFY(row >= 0);
        tapRow(view->lobbyScreen()->roomgroup(), row);
        QTRY_VERIFY_WITH_TIMEOUT(view->roomview()->isVisible(), 20000);
        QTest::qWait(1000);
        save(app, "room");

        // "系统功能" opens the system panel over the table.
        auto* table = qobject_cast<roomphone*>(view->roomview());
        QVERIFY(table);
        SkinButton* system = table->controls().btnyou;
        QVERIFY(!view->mianbanview()->isVisible());
        QTest::mouseClick(system, Qt::LeftButton, {}, system->rect().center());
        QTRY_VERIFY(view->mianbanview()->isVisible());
        QVERIFY(table->isVisible());
        QTest::qWait(300);
        save(app, "system-panel");

        GlobalObject::tearDown();
        Global::tearDown();
    }

    // A new player on the local backend: registers "newbie", signs in with it, enters demo
    // room 1 and sits down as himself.
    void newPlayerRegistersAndSits()
    {
        TestCa ca;
        QVERIFY(ca.ok());
        FakeWebService web;
        DemoAccounts accounts;
        const DemoLobby lobby(DemoRoom::freeNumbers(DemoLobby::roomCount), "127.0.0.1:9");
        lobby.install(web);
        DemoRegistration::install(web, accounts);
        DemoSignIn::install(web, accounts, "127.0.0.1:9");
        QVERIFY(web.start(ca.certFile(), ca.keyFile()));
        DemoRoom room(lobby.roomNumber(1), QString());
        room.setAccounts(&accounts);
        QVERIFY2(room.start(), qPrintable(room.startError()));

        QTemporaryDir data;
        AppConfig config;
        config.webHost = web.host();
        config.downloadHost = "127.0.0.1:9";
        config.extraCaFile = ca.caFile();
        config.dataDir = data.path();
        AppConfig::setCurrent(config);

        Device device;
        quorvel app(&device);
        app.setFixedSize(640, 960);
        app.show();
        QVERIFY(QTest::qWaitForWindowActive(&app));
        QSignalSpy started(&app, &quorvel::started);
        app.start();
        QVERIFY(started.wait(5000));
        views::main* view = app.firstView();
        tap(view->loginScreen()->btnReg());
        QWidget* form = view->regview();
        QVERIFY(form->isAncestorOf(view->childAt(view->rect().center())));
        const std::pair<const char*, const char*> fields[] = {
            {"txtAccount", "newbie"}, {"txtNickName", "新来的"}, {"txtPassword", "abc123"}, {"txtPassword1", "abc123"},
            {"txtQQ", "12345"},       {"txtEmail", "newbie@example.com"}, {"txtTel", "13800000000"}};
        for (const auto& [name, text] : fields) {
            auto* input = form->findChild<QLineEdit*>(name);
            QTest::mouseClick(input, Qt::LeftButton);
            QTRY_VERIFY(input->hasFocus());
            QInputMethodEvent typed;
            typed.setCommitString(QString::fromUtf8(text));
            QCoreApplication::sendEvent(input, &typed);
        }
        tap(form->findChild<SkinButton*>("btnreg"));
        QTRY_VERIFY_WITH_TIMEOUT(accounts.hasAccount("newbie"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 20000);
        QVERIFY(view->loginview()->isAncestorOf(view->childAt(view->rect().center())));

        login* signIn = view->loginScreen();
        signIn->txtun()->clear();
        QTest::keyClicks(signIn->txtun(), "newbie");
        QTest::keyClicks(signIn->txtpwd(), "abc123");
        tap(signIn->btnLogin());
        QTRY_VERIFY_WITH_TIMEOUT(view->homeview()->isVisible(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!view->lobbyScreen()->rooms().isEmpty(), 20000);
        int row = -1;
        const auto rooms = view->lobbyScreen()->rooms();
        for (int i = 0; i < rooms.size(); ++i)
            if (Loose::asText(rooms[i]->value("ID")) == QString::number(room.roomId()))
                row = i;
        QVERIFY(row >= 0);
        tapRow(view->lobbyScreen()->roomgroup(), row);
        auto* table = qobject_cast<roomphone*>(view->roomview());
        QTRY_VERIFY_WITH_TIMEOUT(table->isVisible() && !table->state().roomusers.isEmpty(), 20000);
        QCOMPARE(Loose::asInt(table->state().UserInfo->value("UserID")), 10002);
        QTRY_VERIFY_WITH_TIMEOUT(table->controls().btnReady->isVisible(), 20000);
        tap(table->controls().btnReady);
        QTRY_VERIFY_WITH_TIMEOUT(RoomState::position(*table->state().UserInfo) > 0, 20000);
        QTest::qWait(300);
        save(app, "newbie-seated");

        GlobalObject::tearDown();
        Global::tearDown();
    }

private:
    static void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    // A finger on the middle of a row of the list.
    static void tapRow(SkinListView* list, int row)
    {
        const QRect box = list->visualRect(list->model()->index(row, 0));
        QVERIFY(!box.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    }
    static void save(QWidget& window, const char* name)
    {
        window.grab().save(QDir::temp().filePath(QString("quorvel-journey-%1.png").arg(name)));
    }
};

QTEST_MAIN(tst_Journey)
#include "tst_Journey.moc"
