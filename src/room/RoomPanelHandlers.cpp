/*
 * Connects the side of the room screen around the chat: the three channel logs, the new-message
 * hint, the font size and the one side panel that hosts the sub-panels. The constructor wires the
 * buttons and fills the RoomOperations entries through which other parts open those sub-panels. An
 * opener first gives its widget the data, then calls ShowMianBan, which picks the visible
 * sub-panel by key. Choices made in a sub-panel come back as signals and are passed to the
 * selection and action handlers. The enabled state of the input field, set by the channel
 * handlers, also decides whether notebook text may be sent.
 */
#include "room/RoomPanelHandlers.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "channels/messagesView.h"
#include "platform/Loose.h"
#include "platform/SharedObject.h"
#include "room/RoomChatHandlers.h"
#include "room/RoomCodes.h"
#include "room/RoomLog.h"
#include "room/RoomActionHandlers.h"
#include "room/RoomRecord.h"
#include "room/RoomSeatActions.h"
#include "room/RoomSelectionHandlers.h"
#include "room/roomphone.h"
#include "seats/biaoJi.h"
#include "seats/selectshenfen.h"
#include "shop/gift.h"
#include "shop/supergift.h"

RoomPanelHandlers::RoomPanelHandlers(roomphone& room)
    : QObject(&room)
    , m_room(room)
{
    RoomControls& c = m_room.controls();
    connect(c.btnZiBao, &SkinButton::clicked, this, &RoomPanelHandlers::btnZiBao_clickHandler);
    connect(c.btngonggong, &SkinButton::clicked, this, &RoomPanelHandlers::btngonggong_clickHandler);
    connect(c.btntuandui, &SkinButton::clicked, this, &RoomPanelHandlers::btntuandui_clickHandler);
    connect(c.btnqinglv, &SkinButton::clicked, this, &RoomPanelHandlers::btnqinglv_clickHandler);
    connect(c.btnmianbanclose, &SkinButton::clicked, this, &RoomPanelHandlers::btnmianbanclose_clickHandler);
    connect(c.btnFangDa, &SkinButton::clicked, this, &RoomPanelHandlers::FangDa);
    connect(c.btnSuoXiao, &SkinButton::clicked, this, &RoomPanelHandlers::SuoXiao);
    connect(c.btnTestVideo, &SkinButton::clicked, this, [this] { ShowMianBan(QStringLiteral("shimai")); });
    connect(c.btnJiShiBen, &SkinButton::clicked, this, [this] { ShowMianBan(QStringLiteral("jilu")); });
    connect(c.btnyou, &SkinButton::clicked, this, &RoomPanelHandlers::systemPanelRequested);
    connect(c.txtpmessage, &ChatLogView::doubleClicked, this, &RoomPanelHandlers::ShowGongPing);
    connect(c.txtTeam, &ChatLogView::doubleClicked, this, &RoomPanelHandlers::ShowTuanDui);
    connect(c.jishiben, &jishiben::SendJSBToPublic, this, &RoomPanelHandlers::SendJSBToPublic);
    connect(c.jishiben, &jishiben::closePanelRequested, c.groupmianban, &QWidget::hide);
    m_hint = c.grouptishi;
    m_hint->installEventFilter(this);
    RoomOperations& ops = m_room.operations();
    ops.SetZiTi = [this] { SetZiTi(); };
    ops.ShowGift = [this](const QJsonObject& user) { ShowGift(user); };
    ops.ShowSuperGift = [this](const QJsonObject& user) { ShowSuperGift(user); };
    ops.ShowBiaoJi = [this](const QJsonObject& user) { ShowBiaoJi(user); };
    ops.ShowUserMessage = [this](const QString& title, const QString& text) { ShowUserMessage(title, text); };
    ops.ShowSelectShenFen = [this](int offeredIdentity) { ShowSelectShenFen(offeredIdentity); };
    wireSubPanels();
}

void RoomPanelHandlers::wireSubPanels()
{
    RoomControls& c = m_room.controls();
    // The sub-panels only say what the player chose; the table checks again and alone talks to
    // the room server.
    connect(c.combiaoji, &biaoJi::BiaoZhuShenFen, this,
            [this](int position, int identity) { m_room.seatActions().selections().BiaoZhuShenFen(position, identity); });
    connect(c.combiaoji, &biaoJi::closePanelRequested, this, &RoomPanelHandlers::HideMianBan);
    connect(c.comselectshenfen, &selectshenfen::selected, this,
            [this](int identity) { m_room.seatActions().selections().DoSelectShenFen(identity); });
    connect(c.comgift, &GiftPicker::giftChosen, this,
            [this](int userId, const QJsonObject& gift) { m_room.seatActions().actions().SendGift(userId, gift); });
    connect(c.comsupergift, &GiftPicker::giftChosen, this, [this](int userId, const QJsonObject& gift) {
        m_room.seatActions().actions().SendSuperGift(userId, gift);
    });
    // A card choice still counting when the player leaves would otherwise answer the server of
    // a room he is no longer in.
    RoomOperations& ops = m_room.operations();
    // The handler already stored is captured before the assignment replaces it and is run first,
    // so anything hooked in earlier still gets its turn. It may be empty, which
    // RoomOperations::call allows for.
    ops.onDispose = [this, earlier = ops.onDispose] {
        RoomOperations::call(earlier);
        m_room.controls().comselectshenfen->stop();
    };
}

bool RoomPanelHandlers::eventFilter(QObject* watched, QEvent* event)
{
    // Compared with the pointer kept at construction: the filter also sees the hint's events
    // while the room screen is being destroyed, when the screen must not be asked anything.
    if (watched == m_hint) {
        // The hint takes the press so that the release (the tap) comes to it as well.
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            grouptishi_clickHandler();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void RoomPanelHandlers::btnZiBao_clickHandler()
{
    const RoomState& state = m_room.state();
    const int status = state.RoomInfo ? state.RoomInfo->Status() : 0;
    // Without a room record the status counts as 0 and the request ends at this alert, as in any
    // phase other than a speech or last words.
    if (status != RoomCodes::STATE_FAYAN && status != RoomCodes::STATE_ACTION_YIYAN && status != RoomCodes::STATE_VOTE_YIYAN) {
        m_room.prompts().alert(QStringLiteral("只有玩家发言或者遗言时可以自曝！"));
        return;
    }
    // With no record of his own the viewer is checked as an empty object, so a spectator goes
    // through the same test as a seated player.
    const QJsonObject own = state.UserInfo.value_or(QJsonObject());
    if (!RoomState::alive(own) || RoomState::identity(own) != 1) {
        m_room.prompts().alert(QStringLiteral("只有活着的狼人可以自曝！"));
        return;
    }
    m_room.prompts().ask(QStringLiteral("自曝将终端玩家发言，并直接进入天黑，确定要自曝吗？"), QStringLiteral("提示"),
                         [this](bool yes) {
                             // The command waits for the answer to the question. The user ID is
                             // read at that moment, not when the button was pressed.
                             if (yes)
                                 m_room.sendCommand(QStringLiteral("ZIBAO"), m_room.state().UserID);
                         });
}

void RoomPanelHandlers::btngonggong_clickHandler()
{
    RoomControls& c = m_room.controls();
    c.txtTeam->hide();
    c.txtpqlmessage->hide();
    c.txtpmessage->show();
    c.grouptishi->hide();
    const RoomState& state = m_room.state();
    const RoomRecord* room = state.RoomInfo.get();
    const int own = state.ownPosition();
    // Before the game, at step 0 or without a room record, everyone may type. Later the field
    // opens only for the seat whose turn it is: in the speech phase with FaYanUser 4, seat 4 may
    // type and seat 5 may not. In the two last-words phases YiYanUser decides instead.
    bool open = !room || room->Step() == 0;
    if (room && !open) {
        const int status = room->Status();
        open = (status == RoomCodes::STATE_FAYAN && own > 0 && room->FaYanUser() == own) ||
               ((status == RoomCodes::STATE_ACTION_YIYAN || status == RoomCodes::STATE_VOTE_YIYAN) &&
                Loose::asInt(room->value(QStringLiteral("YiYanUser"))) == own);
    }
    c.txtmessage->setEnabled(open);
    c.btnSend->setEnabled(open);
}

void RoomPanelHandlers::btntuandui_clickHandler()
{
    RoomControls& c = m_room.controls();
    c.txtTeam->show();
    c.txtpqlmessage->hide();
    c.txtpmessage->hide();
    c.grouptishi->hide();
    // Unlike the public channel, this one does not look at the phase, so the player may type here
    // even while public typing is locked.
    c.txtmessage->setEnabled(true);
    c.btnSend->setEnabled(true);
}

void RoomPanelHandlers::btnqinglv_clickHandler()
{
    RoomControls& c = m_room.controls();
    c.txtpqlmessage->show();
    c.txtTeam->hide();
    c.txtpmessage->hide();
    c.grouptishi->hide();
    c.txtmessage->setEnabled(true);
    c.btnSend->setEnabled(true);
}

void RoomPanelHandlers::grouptishi_clickHandler()
{
    RoomControls& c = m_room.controls();
    const QString hint = c.lbtishi->text();
    // The hint's text is what tells the channels apart, so these strings must stay identical to
    // those written into lbtishi; with any other text the tap does nothing. selectTab moves the
    // tab, and the handler swaps the logs, sets the input field and hides the hint.
    if (hint == QStringLiteral("公共频道有新的消息")) {
        c.selectTab(0);
        btngonggong_clickHandler();
    } else if (hint == QStringLiteral("团队频道有新的消息")) {
        c.selectTab(1);
        btntuandui_clickHandler();
    } else if (hint == QStringLiteral("情侣频道有新的消息")) {
        c.selectTab(2);
        btnqinglv_clickHandler();
    }
}

void RoomPanelHandlers::btnmianbanclose_clickHandler() { m_room.controls().groupmianban->hide(); }

void RoomPanelHandlers::ShowMianBan(const QString& key)
{
    RoomControls& c = m_room.controls();
    // Everything is hidden first so that a sub-panel left open by an earlier call does not stay
    // beside the new one.
    for (QWidget* sub : c.subPanels())
        sub->hide();
    const QList<std::pair<QString, std::pair<QString, QWidget*>>> panels = {
        {QStringLiteral("jilu"), {QStringLiteral("记事本"), c.jishiben}},
        {QStringLiteral("gonggongpindao"), {QStringLiteral("公共频道记录"), c.txtjilu}},
        {QStringLiteral("tuanduipindao"), {QStringLiteral("团队频道记录"), c.txtjilu}},
        {QStringLiteral("shimai"), {QStringLiteral("测试麦克风"), c.micset}},
        {QStringLiteral("daozei"), {QStringLiteral("盗贼选择身份"), c.comselectshenfen}},
        {QStringLiteral("fayanjilu"), {QStringLiteral("查看玩家发言记录"), c.commessageview}},
        {QStringLiteral("biaoji"), {QStringLiteral("标记玩家身份"), c.combiaoji}},
        {QStringLiteral("gift"), {QStringLiteral("赠送玩家礼物"), c.comgift}},
        {QStringLiteral("supergift"), {QStringLiteral("赠送玩家高级礼物"), c.comsupergift}},
    };
    // Two keys share txtjilu and differ only in the title, so its text has to be set before the
    // call. A key that is not in the table still opens the panel, with the previous title and no
    // sub-panel chosen here.
    for (const auto& [name, panel] : panels) {
        if (name == key) {
            c.lbmianban->setText(panel.first);
            panel.second->show();
            break;
        }
    }
    c.groupmianban->show();
    c.groupmianban->raise();
}

void RoomPanelHandlers::HideMianBan() { m_room.controls().groupmianban->hide(); }

void RoomPanelHandlers::ShowGift(const QJsonObject& user)
{
    // The picker gets its player before it is made visible, and the player panel it was opened
    // from is closed before the side panel comes up.
    m_room.controls().comgift->Show(user);
    RoomOperations::call(m_room.operations().hidePlayerPanel);
    ShowMianBan(QStringLiteral("gift"));
}

void RoomPanelHandlers::ShowSuperGift(const QJsonObject& user)
{
    m_room.controls().comsupergift->Show(user);
    RoomOperations::call(m_room.operations().hidePlayerPanel);
    ShowMianBan(QStringLiteral("supergift"));
}

void RoomPanelHandlers::ShowBiaoJi(const QJsonObject& user)
{
    const RoomRecord* room = m_room.state().RoomInfo.get();
    // Without a room record the mark picker is given an empty version.
    m_room.controls().combiaoji->Show(user, room ? room->RoomVersion() : QString());
    RoomOperations::call(m_room.operations().hidePlayerPanel);
    ShowMianBan(QStringLiteral("biaoji"));
}

void RoomPanelHandlers::ShowUserMessage(const QString& title, const QString& text)
{
    m_room.controls().commessageview->Show(title, text);
    RoomOperations::call(m_room.operations().hidePlayerPanel);
    ShowMianBan(QStringLiteral("fayanjilu"));
}

void RoomPanelHandlers::ShowSelectShenFen(int offeredIdentity)
{
    m_room.controls().comselectshenfen->Show(offeredIdentity);
    ShowMianBan(QStringLiteral("daozei"));
}

void RoomPanelHandlers::ShowGongPing()
{
    // The record is a copy taken at the double click, cut to MaxRecordChars; lines that arrive
    // while it is open appear only after another double click.
    m_room.controls().txtjilu->setPlainText(m_room.controls().txtpmessage->plainText(RoomLog::MaxRecordChars));
    ShowMianBan(QStringLiteral("gonggongpindao"));
}

void RoomPanelHandlers::ShowTuanDui()
{
    m_room.controls().txtjilu->setPlainText(m_room.controls().txtTeam->plainText(RoomLog::MaxRecordChars));
    ShowMianBan(QStringLiteral("tuanduipindao"));
}

void RoomPanelHandlers::SendJSBToPublic(const QString& text)
{
    RoomControls& c = m_room.controls();
    // Notebook text follows the same rules as typed text: the field and the send button must be
    // enabled and the public log must be the one on show. Otherwise the request is dropped without
    // a message.
    if (!c.txtmessage->isEnabled() || !c.btnSend->isEnabled() || c.txtpmessage->isHidden())
        return;
    // Replaces whatever the player had typed, since the text goes out by way of the input field.
    c.txtmessage->setText(text);
    m_room.chat().SendPublicMessage();
}

void RoomPanelHandlers::applyZiTi(int size)
{
    RoomControls& c = m_room.controls();
    // The three logs are kept at one size, which is why SuoXiao and FangDa can read the current
    // size from txtpmessage alone.
    for (ChatLogView* log : {c.txtpmessage, c.txtTeam, c.txtpqlmessage})
        log->setFontSize(size);
}

int RoomPanelHandlers::minZiTiPixels()
{
    // The limits pass through the same Size::GetHeight as the default of 24, so they can be
    // compared with the pixel sizes the logs use. MinZiTi must not exceed MaxZiTi, because
    // std::clamp requires ordered bounds.
    return Size::GetHeight(MinZiTi);
}

int RoomPanelHandlers::maxZiTiPixels()
{
    return Size::GetHeight(MaxZiTi);
}

void RoomPanelHandlers::SetZiTi()
{
    const QJsonValue stored = GlobalObject::GlobalSO()->value(QStringLiteral("ZiTi"));
    // The stored size is already in pixels, as SuoXiao and FangDa write it, so it is clamped but
    // not scaled; only the default is scaled. The clamp also brings a saved value from outside the
    // present limits back into range.
    if (stored.isNull() || stored.isUndefined())
        applyZiTi(Size::GetHeight(24));
    else
        applyZiTi(std::clamp(Loose::asInt(stored), minZiTiPixels(), maxZiTiPixels()));
}

void RoomPanelHandlers::SuoXiao()
{
    // One step is one pixel. With limits of 16 and 40, a log at 17 goes to 16, and a further press
    // gives 15, which is clamped back to 16.
    const int size = std::clamp(m_room.controls().txtpmessage->fontSize() - 1, minZiTiPixels(), maxZiTiPixels());
    applyZiTi(size);
    GlobalObject::GlobalSO()->setValue(QStringLiteral("ZiTi"), size);
}

void RoomPanelHandlers::FangDa()
{
    const int size = std::clamp(m_room.controls().txtpmessage->fontSize() + 1, minZiTiPixels(), maxZiTiPixels());
    applyZiTi(size);
    // The clamped size is saved, not the raw sum, so presses at the upper limit do not pile up and
    // the first press of SuoXiao takes effect at once.
    GlobalObject::GlobalSO()->setValue(QStringLiteral("ZiTi"), size);
}
