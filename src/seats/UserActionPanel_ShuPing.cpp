/*
 * Shows one seat's profile and turns taps on its buttons into signals or web requests. `Show`
 * loads the seat record and its context through the setters, asks `PlayerPanelRules::offer` which
 * actions apply, fills the labels and reveals the matching buttons. The handlers then work on
 * `m_UserInfo`, the record on show, and most of them do nothing when it is empty. `Hide` empties
 * the record again. Friend and blacklist requests first ask the viewer, so their answers may come
 * when the panel shows another seat or no longer exists.
 */
#include "seats/UserActionPanel_ShuPing.h"

#include <memory>

#include <QEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Level.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/SmallButton.h"
#include "app/User.h"
#include "app/UserDocument.h"
#include "platform/Loose.h"
#include "platform/NumberText.h"
#include "seats/PlayerPanelRules.h"
#include "seats/UserActionPanelLayout.h"
#include "skins/TileLayout.h"

namespace {

QJsonValue field(const QJsonObject& record, const char* name) { return record.value(QLatin1String(name)); }
QString text(const QJsonObject& record, const char* name) { return Loose::asText(field(record, name)); }

// A multi-line label as tall as its wrapped text, so a second line is not cut off.
void setGrowingText(MyLabel* label, const QString& value)
{
    // Polishing applies the style's font before the text is measured; otherwise the height could
    // be that of another font. An empty value gives height 0, so the label takes up no line of its
    // own.
    label->ensurePolished();
    label->setText(value);
    label->setFixedHeight(value.isEmpty() ? 0 : label->textFieldSize().height());
}

// The user id of a seat record as a request parameter: only a whole number is ever sent.
std::optional<QString> requestId(const QJsonValue& id)
{
    bool ok = false;
    // The id is parsed and then written out anew, so text that does not parse as a number yields
    // no id and the caller sends nothing.
    const qlonglong number = NumberText::toLongLong(Loose::asText(id), &ok);
    if (!ok)
        return std::nullopt;
    return Global::ReplyValue(QString::number(number));
}

// Rows of the tile are at most 80 pixels apart, whatever the scale.
constexpr int TileRowHeight = 80;

} // namespace

UserActionPanel_ShuPing::UserActionPanel_ShuPing(QWidget* parent)
    : QWidget(parent)
    , m_prompts(PanelPrompts::standard())
{
    // `build` must come first: `place` uses the boxes and the close button it creates.
    UserActionPanelLayout::build(*this);
    UserActionPanelLayout::place(*this);
}

void UserActionPanel_ShuPing::setPrompts(PanelPrompts prompts) { m_prompts = std::move(prompts); }

// The timers are only remembered here and read at the next `Show`; handing one over reveals no
// button by itself. They are held in `QPointer`, so a timer destroyed elsewhere reads as null and
// not as a dangling pointer.
void UserActionPanel_ShuPing::OnTimer(Timer* timer) { m_actiontimer = timer; }
void UserActionPanel_ShuPing::ShowCheng(Timer* timer) { m_jichengtimer = timer; }
void UserActionPanel_ShuPing::HideCheng() { btnCheng->hide(); }
void UserActionPanel_ShuPing::ShowBi(Timer* timer) { m_qiangbitimer = timer; }
void UserActionPanel_ShuPing::HideBi() { btnBi->hide(); }
bool UserActionPanel_ShuPing::chengOffered() const { return m_jichengtimer && m_jichengtimer->running(); }
bool UserActionPanel_ShuPing::biOffered() const { return m_qiangbitimer && m_qiangbitimer->running(); }

void UserActionPanel_ShuPing::setUserInfo(const std::optional<QJsonObject>& record)
{
    // An equal record changes nothing and announces nothing. `Show` relies on this being the only
    // shortcut and empties the record first.
    if (record == m_UserInfo)
        return;
    const QVariant old = m_UserInfo ? QVariant(*m_UserInfo) : QVariant();
    m_UserInfo = record;
    // The picture and the caption are brought up to date before the signal, so a listener finds
    // them matching the new record. An empty record is announced as an invalid `QVariant`.
    followUserInfo();
    emit propertyChange(QStringLiteral("UserInfo"), old, record ? QVariant(*record) : QVariant());
}

void UserActionPanel_ShuPing::setRoomInfo(const QJsonObject& room)
{
    if (room == m_RoomInfo)
        return;
    const QJsonObject old = m_RoomInfo;
    m_RoomInfo = room;
    emit propertyChange(QStringLiteral("RoomInfo"), old, room);
}

void UserActionPanel_ShuPing::setPosition(int position)
{
    if (position == m_Position)
        return;
    const int old = m_Position;
    m_Position = position;
    emit propertyChange(QStringLiteral("Position"), old, position);
}

void UserActionPanel_ShuPing::setActionUser(const QJsonObject& record)
{
    if (record == m_ActionUser)
        return;
    const QJsonObject old = m_ActionUser;
    m_ActionUser = record;
    emit propertyChange(QStringLiteral("ActionUser"), old, record);
}

void UserActionPanel_ShuPing::followUserInfo()
{
    // Without a seat record (or without its profile) the picture and the caption have nothing to
    // show: they stay as they are until they once had a value, and are cleared after that.
    const bool readable = m_UserInfo && field(*m_UserInfo, "User").isObject();
    if (!readable) {
        if (m_followed) {
            m_levelSource.clear();
            imgLevel->clear();
            loversCaption->setText(QString());
        }
        return;
    }
    m_followed = true;
    const QJsonObject user = field(*m_UserInfo, "User").toObject();
    m_levelSource = QStringLiteral(":/Images/level/") + Level::GetLevel(Loose::asInt(field(user, "JingYan")))
                    + QStringLiteral(".png");
    // A level without a picture of its own shows nothing.
    imgLevel->setPixmap(QPixmap(m_levelSource));
    // For seat 5 this reads "连 5 和"; the seat box and the fixed label "号情侣" from the layout
    // complete the sentence.
    loversCaption->setText(QStringLiteral("连 ") + text(*m_UserInfo, "Position") + QStringLiteral(" 和"));
}

// Four seat buttons are not in this list: `btnBi` and `btnCheng` are taken away by `HideBi` and
// `HideCheng`, while `btnBiaoJi` and `btnJiLu` stay once they have been shown.
void UserActionPanel_ShuPing::hideSeatButtons()
{
    for (QWidget* w : {groupQingLv, static_cast<QWidget*>(btnSha), static_cast<QWidget*>(btnDu),
                       static_cast<QWidget*>(btnYan), static_cast<QWidget*>(btnShou), static_cast<QWidget*>(btnVote),
                       static_cast<QWidget*>(btnJiu), static_cast<QWidget*>(btnChuiMian), static_cast<QWidget*>(btnAi),
                       static_cast<QWidget*>(btnKick), static_cast<QWidget*>(btnQiangWei1)})
        w->hide();
}

void UserActionPanel_ShuPing::Show(const QJsonObject& arg)
{
    setGrowingText(labelmarry, QString());
    setGrowingText(lablegonghui, QString());
    // Emptying the record first makes reopening the same seat count as a change, so the picture,
    // the caption and the listeners are refreshed even when the record is identical.
    setUserInfo(std::nullopt);
    const QJsonValue seat = field(arg, "UserInfo");
    setUserInfo(seat.isObject() ? std::optional<QJsonObject>(seat.toObject()) : std::nullopt);
    setRoomInfo(field(arg, "RoomInfo").toObject());
    setActionUser(field(arg, "ActionUser").toObject());
    m_UserMessages.clear();
    for (const QJsonValue& line : field(arg, "UserMessages").toArray())
        m_UserMessages << Loose::asText(line);
    // The number comes from the argument and not from the seat record, so the title is right for
    // an empty seat as well.
    setPosition(Loose::asInt(field(arg, "Position")));

    hideSeatButtons();
    title->setText(QStringLiteral("[") + QString::number(m_Position) + QStringLiteral("]号位信息"));
    if (!m_UserInfo)
        return; // an empty seat: the panel stays as open or closed as it was
    actiongroup->show();
    buttonGroup->show();
    const bool male = Loose::asBool(field(field(*m_UserInfo, "User").toObject(), "Sex"));
    lbSex->setText(male ? QStringLiteral("[男]") : QStringLiteral("[女]"));

    // The rules read the record, the room and the viewer, so all the setters above must have run.
    // A timer that was never handed over, or is gone, is passed as null.
    const PlayerPanelRules::Offer offer = PlayerPanelRules::offer(*m_UserInfo, m_RoomInfo, m_ActionUser, m_actiontimer,
                                                                  m_jichengtimer, m_qiangbitimer);
    UpdateInfo();
    show();
    // Buttons are only ever shown here; step one hid those that each opening decides afresh.
    const std::pair<bool, QWidget*> shown[] = {
        {offer.BiaoJi, btnBiaoJi}, {offer.JiLu, btnJiLu},   {offer.QiangWei, btnQiangWei1}, {offer.Kick, btnKick},
        {offer.Sha, btnSha},       {offer.Yan, btnYan},     {offer.Shou, btnShou},          {offer.DuJiu, btnDu},
        {offer.DuJiu, btnJiu},     {offer.QingLv, groupQingLv}, {offer.ChuiMian, btnChuiMian}, {offer.Ai, btnAi},
        {offer.Vote, btnVote},     {offer.Cheng, btnCheng}, {offer.Bi, btnBi}};
    // `DuJiu` drives two buttons, poison and rescue. Each button that turns from hidden to shown
    // also reaches `eventFilter`, which refits the tile's height.
    for (const auto& [yes, widget] : shown)
        if (yes)
            widget->show();
}

void UserActionPanel_ShuPing::UpdateInfo()
{
    if (!m_UserInfo)
        return;
    const QJsonObject u = field(*m_UserInfo, "User").toObject();
    lbjingyan->setText(text(u, "JingYan"));
    // Nicknames are the players' own text: always shown as plain text.
    lbnickname->setText(text(u, "NickName"));
    // Replaces the colour the label was built with: a `UserLevel` of 1 or more gives red, 0 gives
    // white.
    lbnickname->setColor(Loose::asInt(field(u, "UserLevel")) >= 1 ? 0xFF0000 : 0xFFFFFF);
    // Uses `JingYan`, the same field as the level picture in `followUserInfo`, so number and
    // picture agree.
    lblevel->setText(QStringLiteral("LV") + Level::GetLevel(Loose::asInt(field(u, "JingYan"))));
    lbscore->setText(text(u, "Score"));
    lbpose->setText(text(*m_UserInfo, "Position") + QStringLiteral("号"));
    lbcharm->setText(text(u, "Charm"));
    lbleader->setText(text(u, "Leader"));
    lbact->setText(text(u, "Act"));
    lbknife->setText(text(u, "Knife"));
    lbheimai->setText(text(u, "HeiMai"));
    lbyansi->setText(text(u, "YanSi"));
    lbgift->setText(text(u, "Gift"));
    // Shows two counts and not a percentage: `twin` 12 and `ZCS` 30 give "12/30".
    lbshenglv->setText(text(u, "twin") + QStringLiteral("/") + text(u, "ZCS"));
    setGrowingText(lablegonghui, text(u, "GName"));
    // A marriage takes precedence over a singles registration. With neither, the text stays empty
    // and the label shrinks to height 0.
    QString marriage;
    if (!text(u, "NNHName").isEmpty())
        marriage = QStringLiteral("[") + text(u, "NNHName") + QStringLiteral("]和[") + text(u, "NNWName")
                   + QStringLiteral("]于 ") + text(u, "MarryTime") + QStringLiteral(" 登记结婚");
    else if (!text(u, "DSJZ").isEmpty())
        marriage = QStringLiteral("[") + text(u, "NickName") + QStringLiteral("]于 ") + text(u, "DJSJ")
                   + QStringLiteral(" 进行了单身登记！");
    setGrowingText(labelmarry, marriage);
}

void UserActionPanel_ShuPing::Hide()
{
    // This announces the emptied record through `propertyChange` while the panel is still visible.
    // From here on, the handlers that need a record do nothing.
    setUserInfo(std::nullopt);
    hide();
    hideSeatButtons();
    setGrowingText(labelmarry, QString());
    setGrowingText(lablegonghui, QString());
}

// Returns true when the action must stop, after telling the viewer why. Both sides have to be
// alive: a living target and a viewer who is out still give a refusal. It reads the record without
// a check, so callers test `m_UserInfo` first.
bool UserActionPanel_ShuPing::refuseOut()
{
    if (Loose::asBool(field(*m_UserInfo, "Alive")) && Loose::asBool(field(m_ActionUser, "Alive")))
        return false;
    m_prompts.alert(QStringLiteral("出局玩家不能成为操作对象"));
    return true;
}

int UserActionPanel_ShuPing::targetUserId() const { return Loose::asInt(field(*m_UserInfo, "UserID")); }

// Every action below works on the seat on show; an emptied panel (an empty seat tapped while it
// was open) has none and does nothing.
void UserActionPanel_ShuPing::DoAction(int action)
{
    // The order of the two tests matters, since `refuseOut` dereferences the record.
    if (!m_UserInfo || refuseOut())
        return;
    int lover = 0;
    if (action == ACTION_QINGLV) {
        QString seat = txttp1->text();
        // Takes out one blank, the first: " 12" becomes "12". The validator stops blanks only
        // while typing, so text set by code can still contain one.
        const qsizetype blank = seat.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            seat.remove(blank, 1);
        if (seat.isEmpty()) {
            m_prompts.alert(QStringLiteral("请输入情侣对象座位号！"));
            return;
        }
        // Seat 0 is refused, which leaves 0 free to mean "no lover" in the signal; the other
        // actions send it that way.
        lover = Loose::asInt(seat);
        if (lover == 0) {
            m_prompts.alert(QStringLiteral("情侣对象错误，不能是0号玩家"));
            return;
        }
    }
    // Working from a copy keeps the target's id and seat fixed, whatever a slot does to the panel.
    // The refusals above return early and leave the panel open, so the viewer can correct the seat
    // number.
    const QJsonObject target = *m_UserInfo;
    emit actionRequested(action, Loose::asInt(field(target, "UserID")), Loose::asInt(field(target, "Position")), lover);
    Hide();
}

void UserActionPanel_ShuPing::DoVote()
{
    if (!m_UserInfo || refuseOut())
        return;
    // Unlike `DoAction`, a vote does not close the panel from here.
    emit voteRequested(targetUserId(), Loose::asInt(field(*m_UserInfo, "Position")));
}

// This handler and the three after it skip `refuseOut`, so they also go out for a player, or from
// a viewer, who is no longer alive.
void UserActionPanel_ShuPing::DoQiangWei()
{
    if (m_UserInfo)
        emit qiangWeiRequested(targetUserId());
}

void UserActionPanel_ShuPing::DoKick()
{
    if (m_UserInfo)
        emit kickRequested(targetUserId());
}

void UserActionPanel_ShuPing::DoSelectDaiZou()
{
    if (m_UserInfo)
        emit daiZouRequested(targetUserId());
}

void UserActionPanel_ShuPing::DoSelectJiCheng()
{
    if (m_UserInfo)
        emit jiChengRequested(targetUserId());
}

void UserActionPanel_ShuPing::ShowMessages()
{
    // Needs no record: the seat number and the messages are kept apart from it, and `Hide` leaves
    // them in place. The lines are joined by a carriage return, character 13.
    emit userMessageRequested(QStringLiteral("[") + QString::number(m_Position) + QStringLiteral("]号玩家发言记录"),
                              m_UserMessages.join(QChar(13)));
}

void UserActionPanel_ShuPing::BiaoJi()
{
    if (m_UserInfo)
        emit biaoJiRequested(*m_UserInfo);
}

void UserActionPanel_ShuPing::btnSendGift_clickHandler()
{
    // Ids are compared as text, so it doesn't matter whether one record holds a number and the
    // other a string. A gift to oneself is dropped without a message.
    if (m_UserInfo && text(*m_UserInfo, "UserID") != text(m_ActionUser, "UserID"))
        emit giftRequested(*m_UserInfo);
}

void UserActionPanel_ShuPing::btnSendSuperGift_clickHandler()
{
    if (m_UserInfo && text(*m_UserInfo, "UserID") != text(m_ActionUser, "UserID"))
        emit superGiftRequested(*m_UserInfo);
}

// Compares with the logged-in account and not with `m_ActionUser`, which the gift handlers use.
// The record must be present.
bool UserActionPanel_ShuPing::ownSeat() const
{
    return text(*m_UserInfo, "UserID") == QString::number(GlobalObject::LoginUser()->ID());
}

// Asks about the player on show, then sends `method` for that player: the player is fixed when
// the question is asked, since the panel may have moved to another seat, or closed, by the time
// the answer comes. Nothing is asked on the viewer's own seat.
void UserActionPanel_ShuPing::askAboutPlayer(const QString& question, const QString& method,
                                             void (UserActionPanel_ShuPing::*back)(const QString&))
{
    // `ownSeat` dereferences the record, so the empty case has to be ruled out first.
    if (!m_UserInfo || ownSeat())
        return;
    const std::optional<QString> id = requestId(field(*m_UserInfo, "UserID"));
    if (!id)
        return;
    // The guard matters only for the reply. If the panel is destroyed while the question is open,
    // a yes still sends the request, because `id` and `method` are held by value; the answer is
    // then dropped.
    QPointer<UserActionPanel_ShuPing> self(this);
    m_prompts.ask(question, QStringLiteral("提示"), [self, id, method, back](bool yes) {
        if (!yes)
            return;
        Global::GetService(
            method,
            [self, back](const QString& reply) {
                if (self)
                    (self->*back)(reply);
            },
            {GlobalObject::ukParameter() + QStringLiteral("&kuserid=") + *id});
    });
}

void UserActionPanel_ShuPing::ApplyFriend()
{
    askAboutPlayer(QStringLiteral("确定要发送好友申请吗？"), QStringLiteral("ClientUser.ApplyFriend"),
                   &UserActionPanel_ShuPing::ApplyFriendBack);
}

void UserActionPanel_ShuPing::ApplyFriendBack(const QString& reply)
{
    // A reply other than these three shows nothing.
    if (reply == QLatin1String("isfriend"))
        m_prompts.alert(QStringLiteral("他(她）已经是你的好友啦，无需重复加入"));
    else if (reply == QLatin1String("hadapply"))
        m_prompts.alert(QStringLiteral("你已经提交过好友申请了，无需重复提交，请等待对方应答！"));
    else if (reply == QLatin1String("ok"))
        m_prompts.alert(QStringLiteral("好友请求发送成功，请等待对方应答！"));
}

void UserActionPanel_ShuPing::ToHeiMingDan()
{
    askAboutPlayer(QStringLiteral("确定要将他(她)拉入黑名单吗？"), QStringLiteral("ClientUser.AddToHeiMingDan"),
                   &UserActionPanel_ShuPing::ToHeiMingDanBack);
}

void UserActionPanel_ShuPing::ToHeiMingDanBack(const QString& reply)
{
    if (reply == QLatin1String("had")) {
        m_prompts.alert(QStringLiteral("他(她）已经在里的黑名单里，无需重复加入"));
    } else if (reply == QLatin1String("ok")) {
        m_prompts.alert(QStringLiteral("成功加入将对方拉入黑名单！"));
        // The stored blacklist is fetched anew only after a successful addition; on "had" it is
        // left as it is. The callback is static, so it can run after the panel is gone and needs
        // no guard.
        Global::GetService(QStringLiteral("ClientUser.GetHeiMingDan"), &UserActionPanel_ShuPing::GetHeiMingDanBack,
                           {GlobalObject::ukParameter()});
    }
}

void UserActionPanel_ShuPing::GetHeiMingDanBack(const QString& reply)
{
    GlobalObject::LoginUser()->setHeiMingDan(UserDocument::ids(reply));
}

void UserActionPanel_ShuPing::fitTileHeight()
{
    // A cap and not a fixed height: three rows allow up to 240 pixels. The row count depends on
    // the current width, so this has to run again whenever the width or the set of visible buttons
    // changes.
    buttonGroup->setMaximumHeight(buttonTile->rowCount(buttonGroup->width()) * TileRowHeight);
}

bool UserActionPanel_ShuPing::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The show and hide events are taken from each watched widget, the resize only from the group.
    // Setting the cap can resize the group and lead back here, but the same width gives the same
    // cap, which changes nothing, so it settles.
    if ((watched == buttonGroup && type == QEvent::Resize) || type == QEvent::ShowToParent
        || type == QEvent::HideToParent)
        fitTileHeight();
    // Passing the event on keeps it going to its widget; the filter only listens.
    return QWidget::eventFilter(watched, event);
}

void UserActionPanel_ShuPing::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UserActionPanelLayout::place(*this);
}

void UserActionPanel_ShuPing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The pen is at least 1 pixel wide, even where the scale rounds it down to 0.
    const double weight = std::max(1, Size::GetWidth(3));
    p.setPen(QPen(QColor(0xCC, 0xCC, 0xCC), weight));
    p.setBrush(QColor(0, 0, 0, 204));
    // The outline is drawn centred on the rectangle's edge, so the rectangle is moved in by half
    // the pen: with a weight of 3 that is 1.5 on each side, and the whole line stays inside the
    // widget. An alpha of 204 out of 255 makes the fill 80 percent opaque.
    p.drawRect(QRectF(rect()).adjusted(weight / 2, weight / 2, -weight / 2, -weight / 2));
    // The strip's height must match the title box's height in `UserActionPanelLayout::place`, or
    // the title would no longer sit on its band.
    p.fillRect(QRect(0, 0, width(), Size::GetHeight(55)), QColor(0xCC, 0xCC, 0xCC, 204));
}
