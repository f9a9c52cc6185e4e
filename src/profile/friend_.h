#pragma once

#include <memory>

#include <QHash>
#include <QVariantMap>
#include <QWidget>

#include "profile/FriendRowDelegate.h"
#include "profile/XmlRows.h"

struct AlertEvent;
class BusyIndicator;
class FriendListModel;
class QButtonGroup;
class RoomRecord;
class SkinButton;
class SkinListView;
class SkinRadioButton;

// The friend centre page of the system panel (the trailing underscore only keeps the name clear
// of the language's keyword): friends with who is online and where, applications, the blacklist.
// It is given the room the player sits in, or none in the lobby: in a room it offers to invite a
// friend who is in the lobby, in the lobby to follow a friend into his room.
class friend_ : public QWidget {
    Q_OBJECT
public:
    explicit friend_(QWidget* parent = nullptr);

    void GetOnlineFriend();
    void GetFriendsBack(const QString& data);
    void btnYaoQing_clickHandler();
    void Show(const std::shared_ptr<RoomRecord>& room);
    void rbonline_clickHandler();
    void btngensui_clickHandler();
    void GetRoomInfoBack(const QString& data);
    void rbapply_clickHandler();
    void GetFriendApply();
    void GetFriendApplyBack(const QString& data);
    void rbheimingdan_clickHandler();
    void GetHeiMingDan();
    void GetHeiMingDanBack(const QString& data);
    void btnshanchuhaoyou_clickHandler();
    void OnShanChuBack();
    void btntongyi_clickHandler();
    void OnDoApplyBack();
    void btnjujue_clickHandler();
    void btnshanchuheimingdan_clickHandler();
    void OnShanChuHeiMingDanBack();

    std::shared_ptr<RoomRecord> roominfo() const { return m_roominfo; }
    // The rows of the tab whose reply arrived last, in display order.
    QList<QVariantMap> userlist() const { return m_userlist; }
    // Only the rows in sight are painted, each by the row delegate.
    SkinListView* listFriends() const { return m_listFriends; }
    FriendRowDelegate* rowRenderer() const { return m_renderer; }
    SkinRadioButton* tab(const QString& id) const { return m_tabs.value(id); }
    QButtonGroup* groupbuttons() const { return m_groupbuttons; }
    // "btnyaoqing", "btngensui", "btnshanchuhaoyou", "btntongyi", "btnjujue", "btnshanchuheimingdan".
    SkinButton* button(const QString& id) const { return m_buttons.value(id); }
    QWidget* groupbusy() const { return m_groupbusy; }

signals:
    // The player follows a friend into the friend's room: the lobby runs its entry rules on it.
    void followRoom(const std::shared_ptr<RoomRecord>& room);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SkinRadioButton* addTab(const QString& id, const QString& label);
    SkinButton* addButton(const QString& id, const QString& label);
    void load(const QString& method, void (friend_::*back)(const QString&));
    void send(const QString& method, const QStringList& params, void (friend_::*back)());
    void showButtons(const QStringList& shown);
    void showRows(FriendRowDelegate::Kind kind, const QVariantList& items);
    void bindNames(const QList<XmlRows::Row>& rows, const QList<std::pair<QString, QString>>& keys,
                   const QStringList& buttons);
    // The selected row, or none.
    const QVariantMap* selectedRow() const;
    void onDeleteAnswer(const AlertEvent& event, const QString& id);
    void placeBusy();

    std::shared_ptr<RoomRecord> m_roominfo;
    QList<QVariantMap> m_userlist;
    QHash<QString, SkinRadioButton*> m_tabs;
    QButtonGroup* m_groupbuttons;
    SkinListView* m_listFriends;
    FriendListModel* m_rows;
    FriendRowDelegate* m_renderer;
    QHash<QString, SkinButton*> m_buttons;
    QWidget* m_groupbusy;
    BusyIndicator* m_busy;
};
