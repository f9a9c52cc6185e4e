#include <QLineEdit>
#include <QPainter>
#include <QtTest>

#include "DemoLobby.h"
#include "DemoRegistration.h"
#include "DemoRoom.h"
#include "DemoSignIn.h"
#include "FakeHttpServer.h"
#include "FakeWebService.h"
#include "StartedApp.h"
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

namespace {

// The backend a player meets: the web service with the demo lobby, sign-up and sign-in over a
// throw-away CA, the first demo room admitting the backend's accounts, and a fresh data folder.
// The demo rooms keep clear of a local backend that runs meanwhile; the channels and the voice
// go where nothing answers.
struct JourneyBackend {
    TestCa ca;
    FakeWebService web;
    DemoAccounts accounts;
    const DemoLobby lobby{DemoRoom::freeNumbers(DemoLobby::roomCount), "127.0.0.1:9"};
    DemoRoom room{lobby.roomNumber(1), QString()};
    QTemporaryDir data;

    JourneyBackend()
    {
        lobby.install(web);
        DemoRegistration::install(web, accounts);
        DemoSignIn::install(web, accounts, "127.0.0.1:9");
        room.setAccounts(&accounts);
    }
    bool startWeb() { return ca.ok() && web.start(ca.certFile(), ca.keyFile()); }
    // Points the client at this backend, its downloads at `downloadHost`.
    void configure(const QString& downloadHost) const
    {
        AppConfig config;
        config.webHost = web.host();
        config.downloadHost = downloadHost;
        config.extraCaFile = ca.caFile();
        config.dataDir = data.path();
        AppConfig::setCurrent(config);
    }
};

} // namespace

// A player's first minutes against the local backend, through the real window: the sign-in
// screen, the lobby with its rooms, a seat at a demo table and the system panel over it.
// Each stop is saved as a picture.
class tst_Journey : public QObject {
    Q_OBJECT
private slots:
    void signInThenEnterARoom()
    {
        JourneyBackend backend;
        QVERIFY(backend.startWeb());
        FakeHttpServer download;
        download.setHandler([](const FakeRequest&) { return FakeReply{200, "1.0.0"}; });
        QVERIFY(download.start());
        QVERIFY2(backend.room.start(), qPrintable(backend.room.startError()));
        backend.configure(download.hostAndPort());
        QCoreApplication::setApplicationVersion("1.0.0");

        Device device;
        quorvel app(&device);
        QVERIFY(StartedApp::start(app, QSize(640, 960)));
        views::main* view = app.firstView();
        login* signIn = view->loginScreen();
        QVERIFY(onTop(view, view->loginview()));
        QTRY_VERIFY_WITH_TIMEOUT(!view->loginScreen()->newslabel()->text().isEmpty(), 20000);
        save(app, "signin");

        QTest::keyClicks(signIn->txtun(), "demo");
        QTest::keyClicks(signIn->txtpwd(), "demo123");
        QTest::mouseClick(signIn->btnLogin(), Qt::LeftButton, {}, signIn->btnLogin()->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(onTop(view, view->homeview()), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!view->lobbyScreen()->rooms().isEmpty(), 20000);
        backend.web.requestsBeforeMarker();  // the replies asked for so far are in the picture
        save(app, "lobby");

        // The first demo room: open, any level.
        tapRow(view->lobbyScreen()->roomgroup(), rowOfRoom(view, backend.room.roomId()));
        QTRY_VERIFY_WITH_TIMEOUT(onTop(view, view->roomview()), 20000);
        auto* table = qobject_cast<roomphone*>(view->roomview());
        QVERIFY(table);
        QTRY_VERIFY_WITH_TIMEOUT(!table->state().roomusers.isEmpty(), 20000);
        backend.web.requestsBeforeMarker();
        save(app, "room");

        // "系统功能" opens the system panel over the table.
        SkinButton* system = table->controls().btnyou;
        QVERIFY(!onTop(view, view->mianbanview()));
        QTest::mouseClick(system, Qt::LeftButton, {}, system->rect().center());
        QTRY_VERIFY(onTop(view, view->mianbanview()));
        QVERIFY(drawnOver(view, view->mianbanview(), table));
        backend.web.requestsBeforeMarker();
        save(app, "system-panel");

        GlobalObject::tearDown();
        Global::tearDown();
    }

    // A new player on the local backend: registers "newbie", signs in with it, enters demo
    // room 1 and sits down as himself.
    void newPlayerRegistersAndSits()
    {
        JourneyBackend backend;
        QVERIFY(backend.startWeb());
        QVERIFY2(backend.room.start(), qPrintable(backend.room.startError()));
        backend.configure("127.0.0.1:9");

        Device device;
        quorvel app(&device);
        QVERIFY(StartedApp::start(app, QSize(640, 960)));
        views::main* view = app.firstView();
        tap(view->loginScreen()->btnReg());
        QWidget* form = view->regview();
        QVERIFY(onTop(view, form));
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
        QTRY_VERIFY_WITH_TIMEOUT(backend.accounts.hasAccount("newbie"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(onTop(view, view->loginview()), 20000);

        login* signIn = view->loginScreen();
        signIn->txtun()->clear();
        QTest::keyClicks(signIn->txtun(), "newbie");
        QTest::keyClicks(signIn->txtpwd(), "abc123");
        tap(signIn->btnLogin());
        QTRY_VERIFY_WITH_TIMEOUT(onTop(view, view->homeview()), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!view->lobbyScreen()->rooms().isEmpty(), 20000);
        tapRow(view->lobbyScreen()->roomgroup(), rowOfRoom(view, backend.room.roomId()));
        auto* table = qobject_cast<roomphone*>(view->roomview());
        QTRY_VERIFY_WITH_TIMEOUT(onTop(view, table) && !table->state().roomusers.isEmpty(), 20000);
        QCOMPARE(Loose::asInt(table->state().UserInfo->value("UserID")), 10002);
        QTRY_VERIFY_WITH_TIMEOUT(onTop(view, table->controls().btnReady), 20000);
        tap(table->controls().btnReady);
        QTRY_VERIFY_WITH_TIMEOUT(RoomState::position(*table->state().UserInfo) > 0, 20000);
        backend.web.requestsBeforeMarker();
        save(app, "newbie-seated");

        GlobalObject::tearDown();
        Global::tearDown();
    }

private:
    static void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    // Whether a finger at the middle of `w` lands on it: false when it is hidden, covered or off
    // the window.
    static bool onTop(QWidget* window, QWidget* w)
    {
        QWidget* top = window->childAt(w->mapTo(window, w->rect().center()));
        return top && (top == w || w->isAncestorOf(top));
    }
    // Whether the window's picture is exactly `under` with `over` drawn on it: the player sees
    // `under` through `over` and nothing else between them.
    static bool drawnOver(QWidget* window, QWidget* over, QWidget* under)
    {
        QImage expected(window->size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::black);
        QPainter painter(&expected);
        under->render(&painter, under->mapTo(window, QPoint(0, 0)), QRegion(),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
        over->render(&painter, over->mapTo(window, QPoint(0, 0)), QRegion(), QWidget::DrawChildren);
        painter.end();
        return window->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == expected;
    }
    // The row of room `id` in the lobby's list; -1 when it is not listed.
    static int rowOfRoom(views::main* view, int id)
    {
        const auto rooms = view->lobbyScreen()->rooms();
        for (int i = 0; i < rooms.size(); ++i)
            if (Loose::asText(rooms[i]->value("ID")) == QString::number(id))
                return i;
        return -1;
    }
    // A finger on the middle of a row of the list.
    static void tapRow(SkinListView* list, int row)
    {
        QVERIFY(row >= 0);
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
