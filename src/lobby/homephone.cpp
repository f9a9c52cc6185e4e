#include "lobby/homephone.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/Alert.h"
#include "app/FirstView.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Level.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/User.h"
#include "lobby/RoomListModel.h"
#include "lobby/RoomPassword.h"
#include "lobby/RoomRowDelegate.h"
#include "lobby/roomitem_shuping.h"
#include "platform/BusyIndicator.h"
#include "platform/Clock.h"
#include "platform/Loose.h"
#include "platform/SharedObject.h"
#include "room/RoomRecord.h"
#include "room/RoomRowReader.h"
#include "skins/SkinButton.h"
#include "skins/SkinListView.h"

const QString homephone::RoomClassKey = QStringLiteral("RoomClass");

namespace {

const QString Loading = QStringLiteral("正在加载房间信息……");
const QString Blacklisted = QStringLiteral(
    "对不起，你将此房间的房主拉入了黑名单，或被房主拉入了黑名单，无法进入此房间，请刷新房间列表后重试！");
const QString PassCardQuestion = QStringLiteral("进入此房需要使用畅通卡，确定进入吗？");
const QString NoRoomFits = QStringLiteral("暂时没有满足条件的房间，请稍后重试");

QString uk() { return GlobalObject::ukParameter(); }

// A room id from a reply goes into the request percent-encoded; a plain number stays as it was.
QString rid(const std::shared_ptr<RoomRecord>& room)
{
    return QStringLiteral("rid=") + Global::ReplyValue(Loose::asText(room->value(QStringLiteral("ID"))));
}

} // namespace

const QList<homephone::RoomClassButton>& homephone::roomClasses()
{
    static const QList<RoomClassButton> classes = {
        {"btnsuoyou", "房间", ""},         {"btnyuyin", "语音", "yuyin"},
        {"btnwenzi", "文字", "wenzi"},     {"btnxinshou", "新手", "xinshou"},
        {"btnwuxian", "高手", "wuxian"},   {"btnsifang", "私房", "sifang"},
        {"btnmiansha", "精简版", "miansha"}, {"btnyiyan", "欢简版", "huanjian"},
        {"btnbiaozhun", "标准版", "biaozhun"}, {"btnxinyue", "新月版", "xinyue"},
        {"btntucheng", "屠边版", "tucheng"}, {"btnbianyi", "变异版", "bianyi"},
        {"btnkuanghuan", "狂欢版", "kuanghuan"},
    };
    return classes;
}

homephone::homephone(FirstView* main, QWidget* parent)
    : QWidget(parent)
    , m_main(main)
    , m_rooms(new RoomListModel(this))
    , m_roomgroup(new SkinListView(this))
    , m_renderer(new RoomRowDelegate(m_rooms, m_roomgroup))
    , m_buzygroup(new QWidget(this))
    , m_buzy(new BusyIndicator(m_buzygroup))
    , m_groupinroom(new QWidget(this))
    , m_txtroomname(new MyLabel(m_groupinroom))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Rows are painted as they come into sight: a list of thousands costs what a screenful does.
    m_roomgroup->setModel(m_rooms);
    m_roomgroup->setItemDelegate(m_renderer);
    m_roomgroup->setRowHeight(roomitem_shuping().height());
    connect(m_roomgroup, &SkinListView::itemClick, this, [this](int index) { roomgroup_clickHandler(index); });
    // A tap on the list between or below the rows enters the selected room, as a row's tap does.
    connect(m_roomgroup, &SkinListView::spaceClick, this, [this] { roomgroup_clickHandler(-1); });
    column->addWidget(m_roomgroup, 1);

    auto* first = new QHBoxLayout;
    first->setSpacing(2);
    first->setAlignment(Qt::AlignHCenter);
    auto* second = new QHBoxLayout;
    second->setSpacing(Size::GetHeight(8));
    second->setAlignment(Qt::AlignHCenter);
    first->addWidget(addButton(QStringLiteral("btnyou"), QStringLiteral("系统功能"), QStringLiteral("MainButton1"), 105));
    first->addWidget(addButton(QStringLiteral("btnkuaisujiaru"), QStringLiteral("快速加入"),
                               QStringLiteral("MainButton1"), 105));
    connect(m_buttons.value(QStringLiteral("btnyou")), &SkinButton::clicked, this, &homephone::btnyou_clickHandler);
    connect(m_buttons.value(QStringLiteral("btnkuaisujiaru")), &SkinButton::clicked, this,
            &homephone::btnkuaisujiaru_clickHandler);
    for (qsizetype i = 0; i < roomClasses().size(); ++i) {
        const RoomClassButton& c = roomClasses()[i];
        const bool firstRow = i < 6;
        SkinButton* b = addButton(QLatin1String(c.id), QString::fromUtf8(c.caption), QStringLiteral("MainButton"),
                                  firstRow ? 66 : 80);
        (firstRow ? first : second)->addWidget(b);
        const QString key = QLatin1String(c.key);
        connect(b, &SkinButton::clicked, this, [this, key] { RefreshRooms(key); });
    }
    column->addLayout(first);
    column->addLayout(second);

    // The busy mark draws nothing but itself and lets touches through.
    m_buzygroup->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_buzy->setSymbolColor(Qt::white);
    m_buzy->setRotationInterval(50);
    m_buzy->setFixedSize(Size::GetHeight(100), Size::GetHeight(100));
    m_buzygroup->hide();

    // The veil takes the touches that fall on it, so the list cannot be tapped underneath.
    m_groupinroom->setAutoFillBackground(true);
    QPalette veil = m_groupinroom->palette();
    veil.setColor(QPalette::Window, QColor(0, 0, 0, int(0.8 * 255)));
    m_groupinroom->setPalette(veil);
    m_txtroomname->setColor(0xFF0000);
    m_txtroomname->setTextAlign(QStringLiteral("center"));
    m_txtroomname->setFontSize(Size::GetHeight(26));
    connect(m_txtroomname, &MyLabel::fitted, this, &homephone::placeOverlays);
    m_groupinroom->hide();
}

SkinButton* homephone::addButton(const QString& id, const QString& caption, const QString& skin, int width)
{
    auto* b = new SkinButton(skin, caption, this);
    b->setObjectName(id);
    b->setFixedSize(Size::GetWidth(width), Size::GetHeight(59));
    m_buttons.insert(id, b);
    return b;
}

void homephone::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

void homephone::placeOverlays()
{
    m_buzygroup->setGeometry(rect());
    m_buzy->move((width() - m_buzy->width()) / 2, (height() - m_buzy->height()) / 2);
    m_groupinroom->setGeometry(0, 0, width(), std::max(0, height() - Size::GetHeight(131)));
    const int labelHeight = m_txtroomname->height() > 0 ? m_txtroomname->height() : m_txtroomname->sizeHint().height();
    m_txtroomname->setGeometry(0, int((m_groupinroom->height() - labelHeight) * 0.5), width(), labelHeight);
    m_buzygroup->raise();
    m_groupinroom->raise();
}

void homephone::paintEvent(QPaintEvent*)
{
    // The bottom bar behind the two button rows.
    QPainter painter(this);
    const int bar = Size::GetWidth(130);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(0x00, 0x33, 0x66));
    painter.drawRect(QRectF(1, height() - bar + 1, width() - 2, bar - 2));
}

void homephone::Show()
{
    ++m_entry;
    GlobalObject::setCurrentRoom(nullptr);
    show();
    const QJsonValue stored = GlobalObject::GlobalSO()->value(RoomClassKey);
    RefreshRooms(stored.isNull() || stored.isUndefined() ? QString() : Loose::asText(stored));
}

void homephone::RefreshRooms(const QString& key)
{
    GlobalObject::GlobalSO()->setValue(RoomClassKey, key);
    m_buzygroup->show();
    m_groupinroom->show();
    m_txtroomname->setText(Loading);
    placeOverlays();
    QPointer<homephone> self(this);
    Global::GetService(QStringLiteral("ClientRoom.GetRoomsByVersion2016"),
                       [self](const QString& reply) { if (self) self->BindRooms(reply); },
                       {QStringLiteral("v=") + key, uk()});
}

void homephone::BindRooms(const QString& data)
{
    if (!data.isEmpty()) {
        bool ok = false;
        const QList<std::shared_ptr<RoomRecord>> rows = RoomRowReader::lobbyRows(data, &ok);
        // Broken markup, or a reply past the reader's limits (more rows than any lobby lists),
        // stops here: the list and the loading veil stay as they are.
        if (!ok)
            return;
        m_rooms->setRooms(rows);
    }
    m_buzygroup->hide();
    m_groupinroom->hide();
}

QList<std::shared_ptr<RoomRecord>> homephone::rooms() const
{
    return m_rooms->rooms();
}

void homephone::roomgroup_clickHandler(int index)
{
    const int selected = m_roomgroup->selectedIndex();
    selectroom = m_rooms->room(selected);
    // Off the rows, the prompt points at the selected row.
    selectitem = m_rooms->index(index >= 0 ? index : selected);
    if (selectroom)
        InRoom();
}

void homephone::showEntering()
{
    m_groupinroom->show();
    m_txtroomname->setText(QStringLiteral("正在进入房间【") + Loose::asText(selectroom->value(QStringLiteral("RoomName")))
                           + QStringLiteral("】"));
    placeOverlays();
}

void homephone::InRoom()
{
    if (!selectroom)
        return;
    showEntering();
    QPointer<homephone> self(this);
    Global::GetService(QStringLiteral("ClientUser.CheckInRoom"),
                       [self, entry = m_entry](const QString& reply) {
                           if (self && self->current(entry))
                               self->CheckInRoomBack(reply);
                       },
                       {uk(), rid(selectroom)});
}

int homephone::userLevel()
{
    const int score = Loose::asInt(GlobalObject::LoginUser()->Runaway());
    return Loose::asInt(Level::GetLevel(score));
}

bool homephone::exemptFromLevelRange()
{
    const QString ctk = GlobalObject::CTK();
    if (ctk == QStringLiteral("未购买"))
        return GlobalObject::LoginUser()->UserLevel() == QLatin1String("2");
    // An empty date reads as now, which is never later than now: no pass. Comparing it with a
    // second reading of the clock would let a player in whenever the clock ticked in between.
    if (ctk.isEmpty())
        return false;
    return Clock::now() < Global::ParseDate(ctk);
}

void homephone::CheckInRoomBack(const QString& data)
{
    if (!selectroom)
        return;
    if (data == QLatin1String("0")) {
        Global::alert(Blacklisted);
        m_groupinroom->hide();
        return;
    }
    const double level = userLevel();
    // A bound that is no number compares false both ways and so never shuts anybody out.
    const double low = Loose::textToNumber(Loose::asText(selectroom->value(QStringLiteral("InSLevel"))));
    const double high = Loose::textToNumber(Loose::asText(selectroom->value(QStringLiteral("InBLevel"))));
    const bool outOfRange = level < low || level > high;
    if (!outOfRange || exemptFromLevelRange()) {
        LoadRoom();
        return;
    }
    QPointer<homephone> self(this);
    Alert::show(PassCardQuestion, QStringLiteral("提示"), Alert::alertYesOrNo, nullptr,
                [self, entry = m_entry](const AlertEvent& event) {
                    if (self && self->current(entry))
                        self->onPassCardAnswer(event);
                },
                true);
}

void homephone::onPassCardAnswer(const AlertEvent& event)
{
    if (event.type != Alert::YES || !selectroom) {
        m_groupinroom->hide();
        return;
    }
    QPointer<homephone> self(this);
    Global::GetService(QStringLiteral("ClientUserGrade.GetChangTong"),
                       [self, entry = m_entry](const QString& reply) {
                           if (self && self->current(entry))
                               self->GetChangTongBack(reply);
                       },
                       {uk(), rid(selectroom)});
}

void homephone::GetChangTongBack(const QString& data)
{
    if (!selectroom)
        return;
    const int level = userLevel();
    if (Loose::asInt(data) < 0) {
        Global::alert(QStringLiteral("您目前的等级为：") + QString::number(level)
                      + QStringLiteral(" 无法进入选择的房间！如果想畅通无阻，请在道具商城购买畅通卡！"));
        m_groupinroom->hide();
        return;
    }
    Global::alert(QStringLiteral("你的等级本无法进入此房间，您使用了一张畅通卡进入，剩余[") + data
                  + QStringLiteral("]张畅通卡！"));
    LoadRoom();
}

void homephone::LoadRoom()
{
    if (!selectroom)
        return;
    m_groupinroom->hide();
    if (Loose::asText(selectroom->value(QStringLiteral("Password"))).isEmpty()) {
        enterRoom(selectroom);
        return;
    }
    // A new prompt each time; the lobby keeps no hold of it once it is answered. A room followed
    // from the friend centre is entered while the system panel still covers the lobby: then the
    // prompt opens in the middle of the window, above that panel, since the row it would point
    // at (if any) lies hidden beneath it.
    QWidget* panel = m_main ? m_main->mianbanview() : nullptr;
    const bool overPanel = panel && panel->isVisible() && panel->parentWidget();
    auto* prompt = new RoomPassword(overPanel ? panel->parentWidget() : this);
    prompt->setRoomName(Loose::asText(selectroom->value(QStringLiteral("RoomName"))));
    const QModelIndex row = selectitem;
    if (overPanel || !row.isValid())
        prompt->open(nullptr);
    else
        prompt->open(m_roomgroup->viewport(), m_roomgroup->visualRect(row));
    const std::shared_ptr<RoomRecord> room = selectroom;
    connect(prompt, &RoomPassword::closed, this, [this, room, entry = m_entry](bool commit, const QString& text) {
        if (!current(entry))
            return;
        selectroom = room;
        OnRoomPasswordClose(commit, text);
    });
}

void homephone::OnRoomPasswordClose(bool commit, const QString& data)
{
    if (!commit || !selectroom)
        return;
    selectroom->setValue(QStringLiteral("Password"), data);
    enterRoom(selectroom);
}

void homephone::enterRoom(const std::shared_ptr<RoomRecord>& room)
{
    // One entry at a time: whatever is still on its way for this lobby visit is void now.
    ++m_entry;
    hide();
    if (m_main)
        m_main->showRoom(room);
}

void homephone::btnkuaisujiaru_clickHandler()
{
    AutoJoin();
}

void homephone::AutoJoin()
{
    QPointer<homephone> self(this);
    Global::GetService(QStringLiteral("ClientRoom.AutoJoin"),
                       [self, entry = m_entry](const QString& reply) {
                           if (self && self->current(entry))
                               self->AutoJoinBack(reply);
                       },
                       {uk()});
}

void homephone::AutoJoinBack(const QString& data)
{
    if (data.isEmpty()) {
        Global::alert(NoRoomFits);
        return;
    }
    // Anything without a room row ends here without a word; the lobby stays.
    const std::shared_ptr<RoomRecord> room = RoomRowReader::firstRow(data);
    if (!room)
        return;
    room->setValue(QStringLiteral("AutoJoin"), true);
    enterRoom(room);
}

void homephone::btnyou_clickHandler()
{
    if (m_main)
        m_main->showSystemPanel(QString());
}
