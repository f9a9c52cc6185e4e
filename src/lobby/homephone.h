#pragma once

#include <memory>

#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>

struct AlertEvent;
class BusyIndicator;
class FirstView;
class MyLabel;
class RoomListModel;
class RoomRecord;
class RoomRowDelegate;
class SkinButton;
class SkinListView;

// The lobby: the rooms of one room class in a scrolling list, two rows of buttons below it (the
// room classes, quick join, the system panel) and two overlays, the busy mark while a list loads
// and the dark veil with a red line while a list loads or a room is being entered. A tapped row
// goes through the entry rules (blacklist, level range and pass card, password) before the room
// screen gets it; quick join goes straight in.
class homephone : public QWidget {
    Q_OBJECT
public:
    homephone(FirstView* main, QWidget* parent);

    // The room classes, in button order: button id, caption, key sent as "v".
    struct RoomClassButton {
        const char* id;
        const char* caption;
        const char* key;
    };
    static const QList<RoomClassButton>& roomClasses();
    static const QString RoomClassKey;

    void Show();
    void RefreshRooms(const QString& key);
    void BindRooms(const QString& data);

    // Entry rules.
    void roomgroup_clickHandler(int index);
    void InRoom();
    void CheckInRoomBack(const QString& data);
    void GetChangTongBack(const QString& data);
    void LoadRoom();
    void OnRoomPasswordClose(bool commit, const QString& data);
    // The player's level from his experience score, as the entry rules compare it.
    static int userLevel();
    // Whether the player may enter rooms outside his level range without a pass card.
    static bool exemptFromLevelRange();

    // Quick join.
    void btnkuaisujiaru_clickHandler();
    void AutoJoin();
    void AutoJoinBack(const QString& data);
    void btnyou_clickHandler();

    std::shared_ptr<RoomRecord> selectroom;
    // The row that the last tap on the list hit (for a tap off the rows, the selected row): the
    // anchor of the password prompt. Invalid once a new list replaces that row.
    QPersistentModelIndex selectitem;

    SkinListView* roomgroup() const { return m_roomgroup; }
    RoomRowDelegate* roomRenderer() const { return m_renderer; }
    QList<std::shared_ptr<RoomRecord>> rooms() const;
    QWidget* buzygroup() const { return m_buzygroup; }
    BusyIndicator* buzy() const { return m_buzy; }
    QWidget* groupinroom() const { return m_groupinroom; }
    MyLabel* txtroomname() const { return m_txtroomname; }
    SkinButton* button(const QString& id) const { return m_buttons.value(id); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SkinButton* addButton(const QString& id, const QString& caption, const QString& skin, int width);
    void showEntering();
    void enterRoom(const std::shared_ptr<RoomRecord>& room);
    void onPassCardAnswer(const AlertEvent& event);
    void placeOverlays();
    // Whether a reply of the entry started as `entry` may still act: not once a room has been
    // entered or the lobby left and shown again since, so a late reply never takes the player
    // into a second room (the first would be dropped without its CLOSE).
    bool current(int entry) const { return entry == m_entry && !isHidden(); }

    FirstView* m_main;
    RoomListModel* m_rooms;
    SkinListView* m_roomgroup;
    RoomRowDelegate* m_renderer;
    QWidget* m_buzygroup;
    BusyIndicator* m_buzy;
    QWidget* m_groupinroom;
    MyLabel* m_txtroomname;
    QHash<QString, SkinButton*> m_buttons;
    int m_entry = 0;
};
