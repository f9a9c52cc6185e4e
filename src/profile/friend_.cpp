/*
 * A panel whose three tabs (friends, applications, blacklist) share one list, one row of buttons
 * and one busy mark. A tab calls load, which shows the mark and asks the service; the reply
 * handler parses the rows, fills m_userlist and the list model in the same order and shows the
 * buttons that fit. A button handler takes its record from selectedRow by the list's selected
 * index, and deleting or answering goes through send, whose follow-up loads that list again.
 * Callbacks hold a QPointer, so they do nothing once the panel is gone.
 */
#include "profile/friend_.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/Alert.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "channels/DaLaBaServerClass.h"
#include "platform/BusyIndicator.h"
#include "platform/Loose.h"
#include "profile/FriendListModel.h"
#include "profile/XmlRows.h"
#include "room/RoomRecord.h"
#include "room/RoomRowReader.h"
#include "skins/SkinButton.h"
#include "skins/SkinListView.h"
#include "skins/SkinRadioButton.h"

namespace {

// The buttons from left to right. The constructor pairs this list by index with its labels, so
// both must keep the same length and order, and showButtons reaches no button whose id is missing
// here.
const QStringList ButtonOrder = {QStringLiteral("btnyaoqing"), QStringLiteral("btngensui"),
                                 QStringLiteral("btnshanchuhaoyou"), QStringLiteral("btntongyi"),
                                 QStringLiteral("btnjujue"), QStringLiteral("btnshanchuheimingdan")};

QString uk() { return QStringLiteral("uk=") + GlobalObject::UserKey(); }

// Ids from a reply go into the request percent-encoded; a plain number stays as it was.
QString idParam(const QVariantMap& row)
{
    // An id such as "7&x=1" becomes "7%26x%3D1" and so stays one value of the request.
    return QStringLiteral("id=")
           + QString::fromLatin1(QUrl::toPercentEncoding(row.value(QStringLiteral("id")).toString()));
}

} // namespace

// m_renderer and m_busy take m_listFriends and m_groupbusy as parents, so those two must be
// initialised first; the order of declaration in the class decides that, not the order written
// here.
friend_::friend_(QWidget* parent)
    : QWidget(parent)
    , m_groupbuttons(new QButtonGroup(this))
    , m_listFriends(new SkinListView(this))
    , m_rows(new FriendListModel(this))
    , m_renderer(new FriendRowDelegate(m_listFriends))
    , m_groupbusy(new QWidget(this))
    , m_busy(new BusyIndicator(m_groupbusy))
{
    setObjectName(QStringLiteral("comfriend"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Size::GetHeight(10));
    column->setAlignment(Qt::AlignTop);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(Size::GetHeight(10));
    tabs->setAlignment(Qt::AlignHCenter);
    tabs->addWidget(addTab(QStringLiteral("rbonline"), QStringLiteral("我的好友")));
    tabs->addWidget(addTab(QStringLiteral("rbapply"), QStringLiteral("好友申请")));
    tabs->addWidget(addTab(QStringLiteral("rbheimingdan"), QStringLiteral("黑名单")));
    column->addLayout(tabs);
    connect(m_tabs.value(QStringLiteral("rbonline")), &SkinRadioButton::clicked, this, &friend_::rbonline_clickHandler);
    connect(m_tabs.value(QStringLiteral("rbapply")), &SkinRadioButton::clicked, this, &friend_::rbapply_clickHandler);
    connect(m_tabs.value(QStringLiteral("rbheimingdan")), &SkinRadioButton::clicked, this,
            &friend_::rbheimingdan_clickHandler);

    m_listFriends->setObjectName(QStringLiteral("listFriends"));
    // The rows draw their own background; the gaps between them show the panel.
    m_listFriends->setModel(m_rows);
    m_listFriends->setItemDelegate(m_renderer);
    // The delegate measured one size for both row kinds and ignores these arguments, so empty ones
    // will do and a change of tab needs no new row height.
    m_listFriends->setRowHeight(m_renderer->sizeHint({}, {}).height());
    column->addWidget(m_listFriends, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setAlignment(Qt::AlignLeft);
    const QStringList labels = {QStringLiteral("邀请"), QStringLiteral("跟随"), QStringLiteral("删除"),
                                QStringLiteral("同意"), QStringLiteral("拒绝"), QStringLiteral("删除")};
    for (int i = 0; i < ButtonOrder.size(); ++i)
        buttons->addWidget(addButton(ButtonOrder[i], labels[i]));
    column->addLayout(buttons);
    connect(button(QStringLiteral("btnyaoqing")), &SkinButton::clicked, this, &friend_::btnYaoQing_clickHandler);
    connect(button(QStringLiteral("btngensui")), &SkinButton::clicked, this, &friend_::btngensui_clickHandler);
    connect(button(QStringLiteral("btnshanchuhaoyou")), &SkinButton::clicked, this,
            &friend_::btnshanchuhaoyou_clickHandler);
    connect(button(QStringLiteral("btntongyi")), &SkinButton::clicked, this, &friend_::btntongyi_clickHandler);
    connect(button(QStringLiteral("btnjujue")), &SkinButton::clicked, this, &friend_::btnjujue_clickHandler);
    connect(button(QStringLiteral("btnshanchuheimingdan")), &SkinButton::clicked, this,
            &friend_::btnshanchuheimingdan_clickHandler);

    // The busy mark covers the panel while a list loads; it draws nothing but itself.
    m_groupbusy->setObjectName(QStringLiteral("groupbusy"));
    // Mouse events pass through the mark, so the tabs and buttons beneath it still answer while a
    // list loads.
    m_groupbusy->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_busy->setSymbolColor(Qt::white);
    m_busy->setFixedSize(100, 100);
    m_groupbusy->raise();
}

SkinRadioButton* friend_::addTab(const QString& id, const QString& label)
{
    auto* tab = new SkinRadioButton(QStringLiteral("groupradiobutton"), label, this);
    tab->setObjectName(id);
    tab->setFixedSize(Size::GetHeight(120), Size::GetHeight(40));
    m_groupbuttons->addButton(tab);
    m_tabs.insert(id, tab);
    return tab;
}

SkinButton* friend_::addButton(const QString& id, const QString& label)
{
    auto* b = new SkinButton(QStringLiteral("MainButton"), label, this);
    b->setObjectName(id);
    b->setFixedSize(Size::GetHeight(80), Size::GetHeight(59));
    // A hidden button gives up its place, so the shown ones close up from the left.
    QSizePolicy policy = b->sizePolicy();
    policy.setRetainSizeWhenHidden(false);
    b->setSizePolicy(policy);
    b->hide();
    m_buttons.insert(id, b);
    return b;
}

void friend_::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The mark belongs to no layout, since it lies over the other widgets, so it has to follow
    // each size change by hand.
    placeBusy();
}

void friend_::placeBusy()
{
    m_groupbusy->setGeometry(rect());
    m_busy->move((width() - m_busy->width()) / 2, (height() - m_busy->height()) / 2);
    m_groupbusy->raise();
}

void friend_::Show(const std::shared_ptr<RoomRecord>& room)
{
    show();
    // Stored before the list is asked for, because GetFriendsBack chooses by it: with a room the
    // first button is btnyaoqing, without one btngensui.
    m_roominfo = room;
    m_tabs.value(QStringLiteral("rbonline"))->setSelected(true);
    GetOnlineFriend();
}

void friend_::load(const QString& method, void (friend_::*back)(const QString&))
{
    m_groupbusy->show();
    placeBusy();
    // The reply may come after the panel was destroyed; the QPointer is null by then and the reply
    // is dropped. `back` is the member function that takes the reply on this same panel.
    QPointer<friend_> self(this);
    Global::GetService(method, [self, back](const QString& reply) { if (self) (self->*back)(reply); }, {uk()});
}

void friend_::send(const QString& method, const QStringList& params, void (friend_::*back)())
{
    QPointer<friend_> self(this);
    // The reply's text is ignored: the follow-up asks for the list again, so what is shown
    // afterwards comes from the service and not from a guess at the outcome.
    Global::GetService(method, [self, back](const QString&) { if (self) (self->*back)(); }, QStringList{uk()} + params);
}

void friend_::showButtons(const QStringList& shown)
{
    // Each button gets a state here, those not named being hidden, so nothing of the previous
    // tab's set remains.
    for (const QString& id : ButtonOrder)
        m_buttons.value(id)->setVisible(shown.contains(id));
}

const QVariantMap* friend_::selectedRow() const
{
    const int index = m_listFriends->selectedIndex();
    // Null when nothing is selected. The pointer leads into m_userlist, which the next list reply
    // rebuilds, so use it at once and copy whatever a later callback needs.
    return index >= 0 && index < m_userlist.size() ? &m_userlist[index] : nullptr;
}

void friend_::rbonline_clickHandler() { GetOnlineFriend(); }
void friend_::rbapply_clickHandler() { GetFriendApply(); }
void friend_::rbheimingdan_clickHandler() { GetHeiMingDan(); }

void friend_::GetOnlineFriend()
{
    load(QStringLiteral("ClientFriend.GetFriends"), &friend_::GetFriendsBack);
}

void friend_::GetFriendsBack(const QString& data)
{
    const auto rows = XmlRows::rows(data, QStringLiteral("friendtable"));
    if (!rows)
        return;
    QList<QVariantMap> list;
    for (const XmlRows::Row& row : *rows) {
        bool hasState = false;
        // A missing cell and an empty one both read as an empty text, so hasState tells them
        // apart: an empty state means offline, a missing one does not.
        const QString where = XmlRows::cell(row, QStringLiteral("state"), &hasState);
        QVariantMap record{{QStringLiteral("id"), XmlRows::cell(row, QStringLiteral("id"))},
                           {QStringLiteral("userid"), XmlRows::cell(row, QStringLiteral("userid"))},
                           {QStringLiteral("nickname"), XmlRows::cell(row, QStringLiteral("nickname"))},
                           {QStringLiteral("where"), where},
                           {QStringLiteral("roomid"), XmlRows::cell(row, QStringLiteral("roomid"))}};
        // Online friends (a row without a place counts as online) go first, newest in front.
        const bool online = !(hasState && where.isEmpty());
        record.insert(QStringLiteral("online"), online);
        // Prepending reverses the online rows, while appending keeps the offline ones in order: A
        // online, B offline, C online, D offline comes out as C, A, B, D.
        if (online)
            list.prepend(record);
        else
            list.append(record);
    }
    m_userlist = list;
    QVariantList items;
    for (const QVariantMap& record : std::as_const(m_userlist))
        items << record;
    showRows(FriendRowDelegate::Kind::Friend, items);
    showButtons({m_roominfo ? QStringLiteral("btnyaoqing") : QStringLiteral("btngensui"),
                 QStringLiteral("btnshanchuhaoyou")});
    m_groupbusy->hide();
}

void friend_::showRows(FriendRowDelegate::Kind kind, const QVariantList& items)
{
    // The kind goes first: the reset in setItems leads to a repaint, and by then the delegate must
    // read the new items as what they are, maps or texts.
    m_renderer->setKind(kind);
    m_rows->setItems(items);
    m_listFriends->scrollToTop();
}

// Each pair in `keys` is a record key and the element it is read from, so replies with different
// element names end in like records: for the applications "ID" fills "id" and "SendNickName" fills
// "nickname". The keys must include "nickname", which the rows show; an element missing from the
// reply gives an empty text.
void friend_::bindNames(const QList<XmlRows::Row>& rows, const QList<std::pair<QString, QString>>& keys,
                        const QStringList& buttons)
{
    // The list shows the nicknames alone, in the order of the rows the buttons act on, so one
    // selected index addresses both.
    m_userlist.clear();
    QVariantList names;
    for (const XmlRows::Row& row : rows) {
        QVariantMap record;
        for (const auto& [key, element] : keys)
            record.insert(key, XmlRows::cell(row, element));
        m_userlist << record;
        names << record.value(QStringLiteral("nickname")).toString();
    }
    showRows(FriendRowDelegate::Kind::Name, names);
    showButtons(buttons);
    m_groupbusy->hide();
}

void friend_::GetFriendApply()
{
    load(QStringLiteral("ClientFriend.GetApplys"), &friend_::GetFriendApplyBack);
}

void friend_::GetFriendApplyBack(const QString& data)
{
    if (const auto rows = XmlRows::rows(data, QStringLiteral("ds")))
        bindNames(*rows, {{QStringLiteral("id"), QStringLiteral("ID")}, {QStringLiteral("nickname"), QStringLiteral("SendNickName")}},
                  {QStringLiteral("btntongyi"), QStringLiteral("btnjujue")});
}

void friend_::GetHeiMingDan()
{
    load(QStringLiteral("ClientFriend.GetHeiMingDan"), &friend_::GetHeiMingDanBack);
}

void friend_::GetHeiMingDanBack(const QString& data)
{
    if (const auto rows = XmlRows::rows(data, QStringLiteral("friendtable")))
        bindNames(*rows,
                  {{QStringLiteral("userid"), QStringLiteral("userid")}, {QStringLiteral("id"), QStringLiteral("id")},
                   {QStringLiteral("nickname"), QStringLiteral("nickname")}},
                  {QStringLiteral("btnshanchuheimingdan")});
}

// Both checks use the record as last loaded, not the friend's state at this moment. An offline
// friend, or one with a roomid above 0, gets a message instead of an invitation.
void friend_::btnYaoQing_clickHandler()
{
    const QVariantMap* row = selectedRow();
    if (!row)
        return;
    if (!row->value(QStringLiteral("online")).toBool()) {
        Global::alert(QStringLiteral("不能邀请离线玩家！"));
        return;
    }
    if (Loose::textToNumber(row->value(QStringLiteral("roomid")).toString()) > 0) {
        Global::alert(QStringLiteral("只能邀请在大厅的玩家！"));
        return;
    }
    if (DaLaBaServerClass* loudspeaker = GlobalObject::dlbserver())
        loudspeaker->YaoQing(Loose::asInt(row->value(QStringLiteral("userid")).toString()),
                             row->value(QStringLiteral("nickname")).toString());
}

void friend_::btngensui_clickHandler()
{
    const QVariantMap* row = selectedRow();
    if (!row)
        return;
    const int room = Loose::asInt(row->value(QStringLiteral("roomid")).toString());
    // Room 0 stands for the lobby or for being offline, as the message says, so there is no room
    // to ask about.
    if (room == 0) {
        Alert::show(QStringLiteral("玩家在大厅或离线，无需跟随！"), QString(), QString(), nullptr, {}, true);
        return;
    }
    // The record holds just the room's number, so the room itself is asked for first and
    // GetRoomInfoBack hands it on.
    QPointer<friend_> self(this);
    Global::GetService(QStringLiteral("ClientRoom.GetRoomInfo"),
                       [self](const QString& reply) { if (self) self->GetRoomInfoBack(reply); },
                       {uk(), QStringLiteral("roomid=") + QString::number(room)});
}

void friend_::GetRoomInfoBack(const QString& data)
{
    if (data.isEmpty())
        return;
    // A reply without a room row leaves the panel as it is: there is nothing to enter.
    const std::shared_ptr<RoomRecord> room = RoomRowReader::firstRow(data);
    if (!room)
        return;
    emit followRoom(room);
    hide();
}

void friend_::btnshanchuhaoyou_clickHandler()
{
    const QVariantMap* row = selectedRow();
    if (!row)
        return;
    // Copied, because the list may be loaded anew while the question is open and `row` would then
    // point at a replaced record. The answer so deletes the friend named in the question, whatever
    // is selected by then.
    const QString id = row->value(QStringLiteral("id")).toString();
    QPointer<friend_> self(this);
    Alert::show(QStringLiteral("确定要删除[") + row->value(QStringLiteral("nickname")).toString()
                    + QStringLiteral("]吗？"),
                QStringLiteral("提示"), Alert::alertYesOrNo, this,
                [self, id](const AlertEvent& event) {
                    if (self)
                        self->onDeleteAnswer(event, id);
                },
                true);
}

void friend_::onDeleteAnswer(const AlertEvent& event, const QString& id)
{
    if (event.type != Alert::YES)
        return;
    send(QStringLiteral("ClientFriend.ShanChu"), {idParam({{QStringLiteral("id"), id}})}, &friend_::OnShanChuBack);
}

void friend_::OnShanChuBack() { GetOnlineFriend(); }

// Accepting sends type=1 and btnjujue_clickHandler refuses with type=2; the service method and the
// follow-up are the same for both.
void friend_::btntongyi_clickHandler()
{
    if (const QVariantMap* row = selectedRow())
        send(QStringLiteral("ClientFriend.DoApply"), {idParam(*row), QStringLiteral("type=1")}, &friend_::OnDoApplyBack);
}

void friend_::OnDoApplyBack() { GetFriendApply(); }

void friend_::btnjujue_clickHandler()
{
    if (const QVariantMap* row = selectedRow())
        send(QStringLiteral("ClientFriend.DoApply"), {idParam(*row), QStringLiteral("type=2")}, &friend_::OnDoApplyBack);
}

// Unlike deleting a friend, this asks no question first: the id is read and put into the request
// within this call, so the row needs no copy.
void friend_::btnshanchuheimingdan_clickHandler()
{
    if (const QVariantMap* row = selectedRow())
        send(QStringLiteral("ClientFriend.ShanChuHeiMingDan"), {idParam(*row)}, &friend_::OnShanChuHeiMingDanBack);
}

void friend_::OnShanChuHeiMingDanBack() { GetHeiMingDan(); }
