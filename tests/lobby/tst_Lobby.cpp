/*
 * Drives the lobby against the fake web service and checks what a player would see. init() opens a
 * fresh, hidden lobby for each test; Show() or a tap on a class button then asks for rooms and
 * raises the veil, and waitIdle() runs the event loop until the veil is down. Rows are read
 * through LobbyRows, which asks the list's delegate for them anew. A test that needs a particular
 * reply sets it before the request goes out; otherwise the demo lobby answers. Two tests fill a
 * row object directly instead of loading a list.
 */
#include <QLabel>
#include <QtTest>

#include "DemoLobby.h"
#include "LobbyRows.h"
#include "LobbyScreenFixture.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/image.h"
#include "lobby/homephone.h"
#include "lobby/roomitem_shuping.h"
#include "platform/BusyIndicator.h"
#include "platform/SharedObject.h"
#include "room/RoomRecord.h"
#include "room/RoomRowReader.h"
#include "skins/SkinButton.h"
#include "skins/SkinListView.h"

// The lobby's room list: loading a room class, the overlays, the rows as a player sees them.
class tst_Lobby : public QObject, protected LobbyScreenFixture {
    Q_OBJECT
private:
    // A snapshot by value: after a reload or a change of selection, call it again.
    roomitem_shuping row(int i) const { return LobbyRows::shown(m_lobby, i); }
    QStringList shownNames() const
    {
        QStringList names;
        for (int i = 0; i < m_lobby->roomgroup()->count(); ++i)
            names << row(i).labelroomname().text();
        return names;
    }
    // Call this only once a load has begun. Before that the veil is down already and the wait
    // would end at once.
    void waitIdle() { QTRY_VERIFY_WITH_TIMEOUT(!m_lobby->groupinroom()->isVisible(), 20000); }

private slots:
    void init() { openLobby(/*lobbyShown=*/false); }
    void cleanup() { closeLobby(); }

    void atCreationNothingIsShown()
    {
        // isHidden() asks for the widget's own flag. isVisible() would be false here for any
        // child, since the lobby itself is still hidden.
        QVERIFY(m_lobby->buzygroup()->isHidden());
        QVERIFY(m_lobby->groupinroom()->isHidden());
        QCOMPARE(m_lobby->txtroomname()->text(), QString());
        QCOMPARE(m_lobby->roomgroup()->count(), 0);
        QVERIFY(!m_lobby->selectroom);
    }

    void showLoadsAllRoomsAndDrawsRows()
    {
        // The two rooms differ in each value the row draws, so a mix-up between rows or fields
        // shows.
        m_env->web.setReply("ClientRoom.GetRoomsByVersion2016",
                            "<NewDataSet><ds><ID>1</ID><RoomName>新手房</RoomName><AudioType>0</AudioType><InSLevel>1"
                            "</InSLevel><InBLevel>10</InBLevel><OnlineCount>5</OnlineCount><MaxUser>12</MaxUser>"
                            "<Step>0</Step></ds><ds><ID>2</ID><RoomName>语音房</RoomName><AudioType>1</AudioType>"
                            "<InSLevel>3</InSLevel><InBLevel>20</InBLevel><OnlineCount>9</OnlineCount><MaxUser>9"
                            "</MaxUser><Step>3</Step></ds></NewDataSet>");
        // Set so that the check after Show() can prove that opening the lobby clears the current
        // room.
        GlobalObject::setCurrentRoom(std::make_shared<RoomRecord>());
        m_lobby->Show();
        QVERIFY(m_lobby->isVisible());
        QVERIFY(!GlobalObject::CurrentRoom());
        // Loading: busy mark and the veil with the red line.
        QVERIFY(m_lobby->buzygroup()->isVisible());
        QVERIFY(m_lobby->buzy()->isVisible());
        QVERIFY(m_lobby->groupinroom()->isVisible());
        QCOMPARE(m_lobby->txtroomname()->text(), QString("正在加载房间信息……"));
        QCOMPARE(m_lobby->txtroomname()->color(), quint32(0xFF0000));
        waitIdle();
        QVERIFY(!m_lobby->buzy()->isVisible());
        QCOMPARE(m_env->requests("ClientRoom.GetRoomsByVersion2016").size(), 1);
        // `v` carries the room class, empty here because none has been picked. The text ends at
        // `t=`, which leaves that value open.
        QVERIFY(m_env->requests("ClientRoom.GetRoomsByVersion2016").first().contains(
            "&method=ClientRoom.GetRoomsByVersion2016&v=&uk=DEMOKEY0001&t="));
        // An empty string is expected, which differs from a null or undefined JSON value.
        QCOMPARE(GlobalObject::GlobalSO()->value("RoomClass"), QJsonValue(""));

        QCOMPARE(m_lobby->roomgroup()->count(), 2);
        QCOMPARE(row(0).labelroomname().text(), QString("新手房"));
        QCOMPARE(row(0).iconPicture(), image::wenzi());
        QCOMPARE(row(0).labeldengji().text(), QString("LV 1-10"));
        QCOMPARE(row(0).labeldengji().color(), quint32(0x33CCFF));
        QCOMPARE(row(0).labelzaixian().text(), QString("5/12"));
        QCOMPARE(row(0).labelzaixian().color(), quint32(0xFFCC00));
        // Step decides the status: 0 gives the waiting text in green, 3 gives 第3天 in red.
        QCOMPARE(row(0).labelstatus().text(), QString("等待开始"));
        QCOMPARE(row(0).labelstatus().color(), quint32(0x00FF00));
        QCOMPARE(row(1).labelroomname().text(), QString("语音房"));
        QCOMPARE(row(1).iconPicture(), image::mai());
        QVERIFY(!row(1).icon().isNull());
        QCOMPARE(row(1).labeldengji().text(), QString("LV 3-20"));
        QCOMPARE(row(1).labelzaixian().text(), QString("9/9"));
        QCOMPARE(row(1).labelstatus().text(), QString("第3天"));
        QCOMPARE(row(1).labelstatus().color(), quint32(0xFF0000));
        QCOMPARE(LobbyRows::box(m_lobby, 0).height(), 90);
        QVERIFY(LobbyRows::box(m_lobby, 0).width() > 600);
        QCOMPARE(row(0).width(), LobbyRows::box(m_lobby, 0).width());
        // The list draws nothing of its own: below the rows the screen behind it shows through.
        const QImage screen = m_env->window.grab().toImage();
        // The middle of the 640 wide window, 40 pixels under the second and last row. The expected
        // colour is the one LobbyBackends gives its window.
        const QPoint belowRows(320, LobbyRows::box(m_lobby, 1).bottom() + 40);
        QCOMPARE(screen.pixelColor(belowRows), m_env->window.palette().color(QPalette::Window));
    }

    void roomClassButtons_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("key");
        // The cases come from the lobby's own table, so a class added there is tested without a
        // change here.
        for (const auto& c : homephone::roomClasses())
            QTest::newRow(c.id) << QString(c.id) << QString::fromUtf8(c.caption) << QString(c.key);
    }
    void roomClassButtons()
    {
        QFETCH(QString, id);
        QFETCH(QString, caption);
        QFETCH(QString, key);
        m_lobby->Show();
        waitIdle();
        SkinButton* button = m_lobby->button(id);
        QVERIFY(button);
        QCOMPARE(button->label(), caption);
        LobbyBackends::tap(button);
        QVERIFY(m_lobby->groupinroom()->isVisible());
        // Checked before waiting: the choice is stored at the tap, not when the rooms arrive.
        QCOMPARE(GlobalObject::GlobalSO()->value("RoomClass"), QJsonValue(key));
        waitIdle();
        // Show() has already made a request, so the tap's is the last. The closing `&uk=` makes
        // the match exact, also for an empty key, which must give `&v=&uk=`.
        QVERIFY(m_env->requests("ClientRoom.GetRoomsByVersion2016").last().contains("&v=" + key.toLatin1() + "&uk="));
        // The demo server lists exactly the rooms of that class.
        QCOMPARE(m_lobby->roomgroup()->count(), m_env->lobby.roomList(key).count("<ds>"));
    }

    void rememberedClassIsLoadedNextTime()
    {
        m_lobby->Show();
        waitIdle();
        LobbyBackends::tap(m_lobby->button("btnwuxian"));
        waitIdle();
        QCOMPARE(shownNames(), QStringList{"高手对决"});
        m_lobby->hide();
        m_lobby->Show();
        waitIdle();
        const auto lines = m_env->requests("ClientRoom.GetRoomsByVersion2016");
        // One request each for the first Show(), the tap and the second Show(). The last must
        // carry the class picked by the tap.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.last().contains("&v=wuxian&uk=DEMOKEY0001"));
    }

    // Each case gives the reply to the third load, the names listed afterwards, and whether the
    // veil stays up. Names equal to the text rooms mean that the old rows were kept.
    void replies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("veilUp");
        QTest::newRow("empty keeps rows") << QByteArray() << QStringList{"新手文字房", "好友私房", "欢简遗言"} << false;
        QTest::newRow("root without rows empties")
            << QByteArray("<NewDataSet></NewDataSet>") << QStringList{} << false;
        QTest::newRow("error word empties") << QByteArray("error") << QStringList{} << false;
        // The child's tag name does not matter: `Table` makes a row as `ds` would, with an empty
        // name as it has no RoomName.
        QTest::newRow("foreign child is a row") << QByteArray("<NewDataSet><Table/></NewDataSet>") << QStringList{""}
                                                << false;
        QTest::newRow("broken markup keeps rows and veil")
            << QByteArray("<NewDataSet><ds>") << QStringList{"新手文字房", "好友私房", "欢简遗言"} << true;
        // MaxRooms + 1 is the smallest count over the limit. The whole reply is refused, not cut
        // down to the limit.
        QTest::newRow("more rows than any lobby keeps rows and veil")
            << "<NewDataSet>" + QByteArray("<ds/>").repeated(RoomRowReader::MaxRooms + 1) + "</NewDataSet>"
            << QStringList{"新手文字房", "好友私房", "欢简遗言"} << true;
    }
    void replies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, names);
        QFETCH(bool, veilUp);
        m_lobby->Show();
        waitIdle();
        // Loads three known rows first, so that keeping them and emptying the list can be told
        // apart.
        LobbyBackends::tap(m_lobby->button("btnwenzi"));
        waitIdle();
        QCOMPARE(shownNames(), (QStringList{"新手文字房", "好友私房", "欢简遗言"}));
        // Set only now, after two loads have finished, so that it answers the voice rooms request
        // alone.
        m_env->web.setReply("ClientRoom.GetRoomsByVersion2016", reply);
        LobbyBackends::tap(m_lobby->button("btnyuyin"));
        // Show() and the first tap made two requests, so the third is the one under test. Its
        // count is awaited because the veil, which waitIdle() watches, stays up in some cases.
        QTRY_COMPARE_WITH_TIMEOUT(m_env->requests("ClientRoom.GetRoomsByVersion2016").size(), 3, 20000);
        if (veilUp) {
            m_env->web.requestsBeforeMarker();  // the reply has been read
            QVERIFY(m_lobby->groupinroom()->isVisible());
            QVERIFY(m_lobby->buzygroup()->isVisible());
            // A finger on a row lands on the veil; the button rows stay reachable.
            const QPoint onRow = LobbyRows::box(m_lobby, 0).center();
            QWidget* hit = m_lobby->childAt(onRow);
            // childAt() returns the innermost widget, which may be a child of the veil, so the
            // parent counts too.
            QVERIFY(hit == m_lobby->groupinroom() || hit->parentWidget() == m_lobby->groupinroom());
            // A point just inside the button's top left corner, mapped to the lobby because
            // childAt() expects lobby coordinates.
            const QPoint onButton = m_lobby->button("btnsuoyou")->mapTo(m_lobby, QPoint(5, 5));
            QCOMPARE(m_lobby->childAt(onButton), static_cast<QWidget*>(m_lobby->button("btnsuoyou")));
        } else {
            waitIdle();
            QVERIFY(m_lobby->buzygroup()->isHidden());
        }
        QCOMPARE(shownNames(), names);
    }

    void reloadMakesNewRecords()
    {
        m_lobby->Show();
        waitIdle();
        const auto before = m_lobby->rooms();
        m_lobby->Show();
        QTRY_COMPARE_WITH_TIMEOUT(m_env->requests("ClientRoom.GetRoomsByVersion2016").size(), 2, 20000);
        waitIdle();
        QCOMPARE(m_lobby->rooms().size(), before.size());
        // Both loads bring the same demo rooms, so equal counts are expected, yet the first record
        // must not be the one held before.
        QVERIFY(m_lobby->rooms().first() != before.first());
    }

    // Only the exact text "0" gives the text room picture. An empty or padded value, which a
    // conversion to a number could also turn into 0, gets the microphone.
    void rowIcon_data()
    {
        QTest::addColumn<QString>("audioType");
        QTest::addColumn<bool>("text");
        QTest::newRow("0") << "0" << true;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("other") << "2" << false;
        QTest::newRow("padded") << " 0" << false;
    }
    void rowIcon()
    {
        QFETCH(QString, audioType);
        QFETCH(bool, text);
        roomitem_shuping item;
        item.setData(std::make_shared<RoomRecord>(QJsonObject{{"AudioType", audioType}, {"Step", 0}}));
        QCOMPARE(item.iconPicture(), text ? image::wenzi() : image::mai());
    }

    void rowWithoutRecordShowsNothingOld()
    {
        roomitem_shuping item;
        item.setData(std::make_shared<RoomRecord>(QJsonObject{{"RoomName", "甲"}, {"Step", 2}, {"InSLevel", "1"}}));
        // The same row object is used again without a record, so whatever the first one filled in
        // has to be cleared. The picture becomes empty too, rather than falling back to the
        // microphone.
        item.setData(nullptr);
        QCOMPARE(item.labelroomname().text(), QString());
        QCOMPARE(item.labelstatus().text(), QString());
        QCOMPARE(item.labeldengji().text(), QString());
        QCOMPARE(item.iconPicture(), QString());
    }

    void tappedRowIsDrawnSelected()
    {
        m_env->web.setReply("ClientUser.CheckInRoom", "0");
        m_lobby->Show();
        waitIdle();
        QVERIFY(m_lobby->roomgroup()->count() >= 2);
        // The label's geometry is in row coordinates, as tap() expects. The tap lands on the name
        // rather than on the row's middle.
        LobbyRows::tap(m_lobby, 1, row(1).labelroomname().geometry().center());
        QVERIFY(row(1).selected());
        QVERIFY(!row(0).selected());
        QCOMPARE(m_lobby->selectitem.row(), 1);
        // visualRect() answers in viewport coordinates, hence the grab from the viewport and not
        // from the lobby.
        const QRect box = m_lobby->roomgroup()->visualRect(m_lobby->selectitem);
        const QImage picture = m_lobby->roomgroup()->viewport()->grab(box).toImage();
        // The thick light border of the selection.
        QCOMPARE(picture.pixelColor(4, box.height() / 2).rgb() & 0xFFFFFF, QColor(0x9A, 0xAD, 0xC0).rgb() & 0xFFFFFF);
    }

    void renderLobby()
    {
        m_lobby->Show();
        waitIdle();
        // Needs at least three rooms in the demo lobby's list for the class shown first.
        LobbyRows::tap(m_lobby, 2, row(2).labelroomname().geometry().center());
        m_env->window.grab().save(QDir::temp().filePath("lobby-rows.png"));
        // The second picture is taken straight after the reload is asked for, to catch the loading
        // state. Both pictures go to the temporary folder for a person to look at and are compared
        // with nothing.
        m_lobby->RefreshRooms("yuyin");
        m_env->window.grab().save(QDir::temp().filePath("lobby-loading.png"));
        // Lets the reload finish before cleanup() deletes the lobby.
        waitIdle();
    }
};

QTEST_MAIN(tst_Lobby)
#include "tst_Lobby.moc"
