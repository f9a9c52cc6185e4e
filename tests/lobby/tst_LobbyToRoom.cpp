#include <QLineEdit>
#include <QtTest>

#include "DemoRoom.h"
#include "FakeRoomServer.h"
#include "LobbyFixture.h"
#include "RoomTestKit.h"
#include "app/SmallButton.h"
#include "lobby/RoomPassword.h"
#include "lobby/homephone.h"
#include "lobby/roomitem_shuping.h"
#include "app/MyLabel.h"
#include "room/RoomRecord.h"
#include "room/roomphone.h"
#include "skins/SkinButton.h"
#include "LobbyRows.h"
#include "skins/SkinListView.h"

// The whole road on the demo backend: the lobby lists the demo rooms, a room class filters
// them, and the chosen room's record takes the player into the demo room server.
class RoomScreenView : public LobbyFirstView {
public:
    RoomScreenView(QWidget* window, roomphone* screen)
        : LobbyFirstView(window)
        , m_screen(screen)
    {
    }
    void showRoom(const std::shared_ptr<RoomRecord>& r) override
    {
        LobbyFirstView::showRoom(r);
        m_screen->show();
        m_screen->Show(r);
    }

private:
    roomphone* m_screen;
};

class tst_LobbyToRoom : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LobbyBackends> m_env;
    roomphone* m_room = nullptr;
    std::unique_ptr<RoomScreenView> m_main;
    homephone* m_lobby = nullptr;

    int rowNamed(const QString& name) const
    {
        for (int i = 0; i < m_lobby->roomgroup()->count(); ++i) {
            if (LobbyRows::shown(m_lobby, i).labelroomname().text() == name)
                return i;
        }
        return -1;
    }
    QStringList inRoomData(const DemoRoom& demo) const
    {
        QStringList data;
        for (const FakeRoomFrame& f : demo.server()->received())
            if (f.command() == "INROOM")
                data << f.message.value("data").toString();
        return data;
    }

private slots:
    void init()
    {
        m_env = std::make_unique<LobbyBackends>();
        m_room = new roomphone(&m_env->window);
        m_room->setGeometry(0, 0, 640, 960);
        m_room->hide();
        m_main = std::make_unique<RoomScreenView>(&m_env->window, m_room);
        m_lobby = new homephone(m_main.get(), &m_env->window);
        m_lobby->setGeometry(0, 0, 640, 960);
        m_main->home = m_lobby;
        m_env->window.show();
    }
    void cleanup()
    {
        m_room->Dispose();
        delete m_lobby;
        delete m_room;
        m_main.reset();
        m_env.reset();
    }

    void filterAndEnterAPasswordRoom()
    {
        DemoRoom demo(m_env->lobby.roomNumber(3), "888");
        QVERIFY2(demo.start(), qPrintable(demo.startError()));
        m_lobby->Show();
        QTRY_COMPARE_WITH_TIMEOUT(m_lobby->roomgroup()->count(), 6, 20000);
        LobbyBackends::tap(m_lobby->button("btnsifang"));
        QTRY_COMPARE_WITH_TIMEOUT(m_lobby->roomgroup()->count(), 1, 20000);
        QVERIFY(rowNamed("好友私房") >= 0);
        LobbyRows::tap(m_lobby, rowNamed("好友私房"));
        RoomPassword* prompt = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((prompt = m_lobby->findChild<RoomPassword*>()) && prompt->isOpen(), 20000);
        QTest::keyClicks(prompt->txtpwd(), "888");
        LobbyBackends::tap(prompt->confirmButton());
        QVERIFY(!m_lobby->isVisible());
        QVERIFY(m_room->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(inRoomData(demo), QStringList{"DEMOKEY0001|888"}, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_room->state().roomusers.isEmpty(), 20000);
    }

    // Quick join stays tappable under the entering veil: when it gets the player into a room
    // first, the tapped room's late entry check does nothing.
    void lateEntryCheckAfterQuickJoin()
    {
        DemoRoom first(m_env->lobby.roomNumber(1), "");
        DemoRoom second(m_env->lobby.roomNumber(2), "");
        QVERIFY2(first.start(), qPrintable(first.startError()));
        QVERIFY2(second.start(), qPrintable(second.startError()));
        m_env->web.setAnswer("ClientUser.CheckInRoom", [this, &second](const FakeRequest&) {
            // The entry check is slow: meanwhile the player taps quick join and gets in.
            LobbyBackends::tap(m_lobby->button("btnkuaisujiaru"));
            // A quick join that never arrives fails the checks after the lobby shows.
            [[maybe_unused]] const bool joined = QTest::qWaitFor([&] { return inRoomData(second).size() == 1; }, 20000);
            return QByteArray("1");
        });
        m_lobby->Show();
        QTRY_COMPARE_WITH_TIMEOUT(m_lobby->roomgroup()->count(), 6, 20000);
        QVERIFY(rowNamed("新手文字房") >= 0);
        LobbyRows::tap(m_lobby, rowNamed("新手文字房"));
        QTRY_COMPARE_WITH_TIMEOUT(inRoomData(second), QStringList{"DEMOKEY0001|"}, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(m_env->requests("ClientUser.CheckInRoom").size(), 1, 20000);
        // The late check's reply has been read and handled before the marker's.
        m_env->web.requestsBeforeMarker();
        QCOMPARE(m_main->calls, QStringList{"showRoom"});
        QCOMPARE(m_main->room->ID(), QString::number(second.roomId()));
        QVERIFY(m_room->isVisible());
        // The room is still on the second room's link, where all it sent comes before the marker.
        const QStringList sent = RoomTestKit::sentSoFar(*m_room, *second.server());
        QCOMPARE(sent.count("INROOM"), 1);
        QVERIFY(!sent.contains("CLOSE"));
        // A link to the first room would have been opened before a marker connection made now.
        QCOMPARE(first.server()->connectionsBeforeMarker(), 0);
        QVERIFY(first.server()->received().isEmpty());
    }

    void quickJoinTakesASeat()
    {
        DemoRoom demo(m_env->lobby.roomNumber(2), "");
        QVERIFY2(demo.start(), qPrintable(demo.startError()));
        m_lobby->show();
        LobbyBackends::tap(m_lobby->button("btnkuaisujiaru"));
        QTRY_COMPARE_WITH_TIMEOUT(inRoomData(demo), QStringList{"DEMOKEY0001|"}, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(demo.server()->commands().contains("READY"), 20000);
        QVERIFY(m_main->room->AutoJoin());
    }
};

QTEST_MAIN(tst_LobbyToRoom)
#include "tst_LobbyToRoom.moc"
