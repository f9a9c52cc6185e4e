/*
 * Draws one seat of the table and turns taps on it into signals. Show fills the tile from the
 * seat, viewer and room records, and Hide empties it; both store the record through setUserinfo,
 * which announces real changes only. The avatar takes one route: LoadImage starts a download,
 * avatarDecoded puts the result on show, and a default picture or an emptied seat cancels what is
 * under way. The buttons decide nothing themselves: a click emits a signal carrying the seat's
 * position, its record or both, and the receiver does the rest.
 */
#include "seats/RoomUser_ShuPing.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/User.h"
#include "platform/Loose.h"
#include "platform/PictureDecoder.h"
#include "platform/SharedObject.h"
#include "skins/SkinButton.h"

namespace {

int u(double units) { return Size::GetWidth(units); }

// Icons let the mouse through, so a tap on one still counts as a tap on the tile. An empty path
// leaves the label without a picture, as for imgIdentity, which gets its own once a code is
// marked.
QLabel* picture(QWidget* parent, const QString& path)
{
    auto* label = new QLabel(parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setScaledContents(true);
    if (!path.isEmpty())
        label->setPixmap(QPixmap(QStringLiteral(":/") + path));
    label->hide();
    return label;
}

// The rounded, translucent backdrop of the tile and of its seat-number badge, drawn once for
// every size and shared by the tiles. A new avatar repaints the backdrop under its box: a blit of
// that part of the picture, where drawing the outline again would rasterize it whole, its
// antialiased rows handed out to Qt's thread pool.
QPixmap backdropPicture(QSize size, qreal ratio, double radiusUnits, const QColor& fill)
{
    // Whatever changes the drawing from one call to the next has to be part of the key, or a tile
    // would be handed a backdrop made for another size, ratio, radius or colour.
    const QString key = QStringLiteral("RoomUser_ShuPing/backdrop/%1x%2@%3/%4/%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(radiusUnits)
                            .arg(fill.rgba(), 0, 16);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    // Allocated in device pixels, then told its ratio so that the drawing below can use logical
    // units: a 120 x 130 tile at ratio 2 gets 240 x 260 pixels.
    picture = QPixmap((QSizeF(size) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double weight = std::max(1, u(3));
    p.setPen(QPen(QColor(255, 255, 255, 77), weight));
    p.setBrush(fill);
    // The pen is centred on the outline, so the box shrinks by half its weight, 1.5 on each side
    // for a weight of 3; otherwise the outer half of the line would fall outside the picture.
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(weight / 2, weight / 2, -weight / 2, -weight / 2);
    p.drawRoundedRect(box, u(radiusUnits), u(radiusUnits));
    p.end();
    // The cache may refuse the picture or evict it later; that costs another drawing and nothing
    // else.
    QPixmapCache::insert(key, picture);
    return picture;
}

void paintBackdrop(QWidget* widget, const QRect& dirty, double radiusUnits, const QColor& fill)
{
    const qreal ratio = widget->devicePixelRatioF();
    const QPixmap picture = backdropPicture(widget->size(), ratio, radiusUnits, fill);
    // The target is in logical units but the source rectangle is in device pixels: at ratio 2 a
    // dirty area of 30 x 40 at (10, 20) is read from 60 x 80 pixels at (20, 40).
    QPainter(widget).drawPixmap(dirty.topLeft(), picture,
                                QRectF(QPointF(dirty.topLeft()) * ratio, QSizeF(dirty.size()) * ratio));
}

// The badge is a widget of its own: the room screen reaches it by name.
class Backdrop : public QWidget {
public:
    Backdrop(QWidget* parent, double radiusUnits, QColor fill)
        : QWidget(parent)
        , m_radius(radiusUnits)
        , m_fill(fill)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override { paintBackdrop(this, event->rect(), m_radius, m_fill); }

private:
    double m_radius;
    QColor m_fill;
};

// The codes that have a picture; 11, for one, has none. A new code needs both an entry here and a
// picture of that number in the resources.
const QList<int>& identityCodes()
{
    static const QList<int> codes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 21, 30, 31, 32, 33, 34, 35};
    return codes;
}

} // namespace

// Siblings made later lie above earlier ones, so the order of creation is the stacking order: the
// icons cover the avatar, the speaking sign covers the number badge, and the button box lies on
// top of them all.
RoomUser_ShuPing::RoomUser_ShuPing(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(u(120), u(130));
    avatar = new QLabel(this);
    avatar->setObjectName(QStringLiteral("avatar"));
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatar->hide();
    // The limits on bytes and side length apply before a picture reaches the tile; one that breaks
    // them arrives in avatarDecoded as a null image.
    m_avatarDecoder = new PictureDecoder({MaxAvatarBytes, MaxAvatarSide}, this);
    connect(m_avatarDecoder, &PictureDecoder::decoded, this, &RoomUser_ShuPing::avatarDecoded);
    imgTuoGuan = picture(this, QStringLiteral("Images/new/room/tuoguan.png"));
    imgOut = picture(this, QStringLiteral("Images/new/room/chuju.png"));
    imgIdentity = picture(this, QString());
    imgTaoPao = picture(this, QStringLiteral("Images/new/room/taopao.png"));
    imgMaster = picture(this, QStringLiteral("Images/new/room/fangzhu.png"));
    imgJingZhang = picture(this, QStringLiteral("Images/new/room/jingzhang.png"));
    rectpos = new Backdrop(this, 15, QColor(0, 0, 0, 230));
    m_txtpos = new MyLabel(rectpos);
    m_txtpos->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_txtpos->setColor(0xFFFFFF);
    m_txtpos->setTextAlign(QStringLiteral("center"));
    m_txtpos->setFontSize(Size::GetHeight(18));
    m_txtpos->setText(QStringLiteral("0"));
    swfshuohua = picture(this, QStringLiteral("Images/2015/room/say.png"));
    txtnick = new MyLabel(this);
    txtnick->setObjectName(QStringLiteral("txtnick"));
    txtnick->setAttribute(Qt::WA_TransparentForMouseEvents);
    txtnick->setColor(0xFFFFFF);
    txtnick->setFontSize(u(20));
    txtnick->setElide(true);
    txtnick->hide();

    // The box covers the whole tile, yet a tap beside the buttons still opens the panel: a plain
    // QWidget ignores mouse events, and Qt then passes them to the parent.
    m_boxaction = new QWidget(this);
    auto* column = new QVBoxLayout(m_boxaction);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->setAlignment(Qt::AlignCenter);
    btnZhanWei = actionButton("btnZhanWei", "k_zhanwei");
    btnAi = actionButton("btnAi", "k_aimu");
    btnShou = actionButton("btnShou", "k_shouhu");
    btnVote = actionButton("btnVote", "k_toupiao");
    btnChuiMian = actionButton("btnChuiMian", "k_chuimian");
    btnHun = actionButton("btnHun", "k_zhichi");
    btnJing = actionButton("btnJing", "k_jingzhang");
    btnZhu = actionButton("btnZhu", "k_zhuren");
    btnSha = actionButton("btnSha", "k_sharen");
    btnCheng = actionButton("btnCheng", "k_jicheng");
    btnBi = actionButton("btnBi", "k_qiangbi");
    btnJiu = actionButton("btnJiu", "k_jiuyao");
    btnDu = actionButton("btnDu", "k_duyao");
    btnYan = actionButton("btnYan", "k_yanren");
    btnZuZhou = actionButton("btnZuZhou", "zuzhou");
    // The list gives the order from top to bottom. A layout reserves no room for hidden widgets,
    // so the buttons on show close up and stay centred.
    for (SkinButton* b : {btnZhanWei, btnAi, btnShou, btnVote, btnChuiMian, btnHun, btnJing, btnZhu, btnSha, btnCheng,
                          btnBi, btnJiu, btnDu, btnYan, btnZuZhou})
        column->addWidget(b, 0, Qt::AlignHCenter);
    boxlian = new QWidget(m_boxaction);
    boxlian->setObjectName(QStringLiteral("boxlian"));
    auto* lovers = new QVBoxLayout(boxlian);
    lovers->setContentsMargins(0, 0, 0, 0);
    lovers->setSpacing(0);
    lovers->setAlignment(Qt::AlignCenter);
    txtqinglv = new QLineEdit(boxlian);
    txtqinglv->setObjectName(QStringLiteral("txtqinglv"));
    txtqinglv->setFixedSize(Size::GetHeight(80), Size::GetHeight(30));
    txtqinglv->setAlignment(Qt::AlignCenter);
    // Only digits can be typed, but the pattern also matches nothing at all, so the text sent with
    // an action may be empty.
    txtqinglv->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtqinglv));
    auto* lian = new SkinButton(QStringLiteral("k_qinglv"), QString(), boxlian);
    lian->setFixedSize(u(100), u(48));
    connect(lian, &SkinButton::clicked, this, [this] { DoAction(ACTION_QINGLV); });
    lovers->addWidget(txtqinglv, 0, Qt::AlignHCenter);
    lovers->addWidget(lian, 0, Qt::AlignHCenter);
    // Neither the box nor its button carries "btn" in its name: a tap there also asks for the panel.
    txtqinglv->installEventFilter(this);
    lian->installEventFilter(this);
    boxlian->hide();
    column->addWidget(boxlian, 0, Qt::AlignHCenter);

    connect(btnZhanWei, &SkinButton::clicked, this, &RoomUser_ShuPing::DoZhanWei);
    connect(btnAi, &SkinButton::clicked, this, [this] { DoAction(ACTION_AI); });
    connect(btnShou, &SkinButton::clicked, this, [this] { DoAction(ACTION_SHOUHU); });
    connect(btnVote, &SkinButton::clicked, this, &RoomUser_ShuPing::DoVote);
    connect(btnChuiMian, &SkinButton::clicked, this, [this] { DoAction(ACTION_CHUIMIAN); });
    // Shares its slot with btnZhu below: both emit the same signal, which does not say which of
    // the two was pressed.
    connect(btnHun, &SkinButton::clicked, this, &RoomUser_ShuPing::DoSelectZhiChi);
    connect(btnJing, &SkinButton::clicked, this, &RoomUser_ShuPing::DoSelectJingZhang);
    connect(btnZhu, &SkinButton::clicked, this, &RoomUser_ShuPing::DoSelectZhiChi);
    connect(btnSha, &SkinButton::clicked, this, [this] { DoAction(ACTION_SHAREN); });
    connect(btnCheng, &SkinButton::clicked, this, &RoomUser_ShuPing::DoSelectJiCheng);
    connect(btnBi, &SkinButton::clicked, this, &RoomUser_ShuPing::DoSelectDaiZou);
    connect(btnJiu, &SkinButton::clicked, this, [this] { DoAction(ACTION_JIUREN); });
    connect(btnDu, &SkinButton::clicked, this, [this] { DoAction(ACTION_DUREN); });
    connect(btnYan, &SkinButton::clicked, this, [this] { DoAction(ACTION_YANREN); });
    connect(btnZuZhou, &SkinButton::clicked, this, [this] { DoAction(ACTION_ZUZHOU); });
    // Touches nearly every child, so it has to wait until they have all been made.
    placeChildren();
}

SkinButton* RoomUser_ShuPing::actionButton(const char* id, const char* skin)
{
    // Most seats never show most of their buttons: each skin waits until its button is shown.
    auto* b = new SkinButton(QLatin1String(skin), QString(), m_boxaction);
    b->setObjectName(QLatin1String(id));
    b->setFixedSize(u(100), u(48));
    b->hide();
    return b;
}

// Right-hand and bottom items are measured from the current size. With one pixel per unit and a
// width of 120, the master icon starts at 120 - 5 - 22 = 93, and the nickname runs from 28 for 120
// - 28 - 5 = 87 pixels. The avatar's box set here is also the size that downloads are cut to.
void RoomUser_ShuPing::placeChildren()
{
    const int w = width();
    avatar->setGeometry(u(2), u(3), u(114), u(100));
    imgTuoGuan->setGeometry((w - u(68)) / 2, (u(100) - u(55)) / 2, u(68), u(55));
    imgOut->setGeometry((w - u(116)) / 2, u(3), u(116), u(100));
    imgIdentity->setGeometry(u(8), u(8), u(19), u(19));
    imgTaoPao->setGeometry(u(2), u(3), u(114), u(40));
    imgMaster->setGeometry(w - u(5) - u(22), u(5), u(22), u(18));
    imgJingZhang->setGeometry(w - u(5) - u(26), u(60), u(26), u(26));
    rectpos->setGeometry(0, height() - u(30), u(30), u(30));
    m_txtpos->setGeometry(0, Size::GetHeight(3), u(30), u(24));
    swfshuohua->setGeometry(2, height() - Size::GetHeight(28), Size::GetHeight(36), Size::GetHeight(28));
    txtnick->setGeometry(u(28), height() - u(3) - u(26), w - u(28) - Size::GetHeight(5), u(26));
    m_boxaction->setGeometry(0, 0, w, height());
}

void RoomUser_ShuPing::resizeEvent(QResizeEvent*) { placeChildren(); }

void RoomUser_ShuPing::paintEvent(QPaintEvent* event)
{
    // The tile's own backdrop, behind every child: painted, not a child of its own, since 18 tiles
    // are built with the room screen.
    paintBackdrop(this, event->rect(), 6, QColor(0, 0, 0, 51));
}

void RoomUser_ShuPing::setPosition(int position)
{
    if (position == m_position)
        return;
    const int old = m_position;
    // Stored before the signal goes out, so a listener that reads the tile already sees the new
    // number.
    m_position = position;
    m_txtpos->setText(QString::number(position));
    emit propertyChange(QStringLiteral("Position"), old, position);
}

void RoomUser_ShuPing::setShow(bool shown)
{
    if (shown == m_show)
        return;
    m_show = shown;
    avatar->setVisible(shown);
    txtnick->setVisible(shown);
    // Equal values have returned above, so the old value can only be the opposite.
    emit propertyChange(QStringLiteral("show"), !shown, shown);
}

// The whole record is compared, so a change in any column is announced, while a repeated identical
// record is not. An empty seat is announced as an invalid QVariant.
void RoomUser_ShuPing::setUserinfo(const std::optional<QJsonObject>& record)
{
    if (record == m_userinfo)
        return;
    const QVariant old = m_userinfo ? QVariant(*m_userinfo) : QVariant();
    m_userinfo = record;
    emit propertyChange(QStringLiteral("userinfo"), old, m_userinfo ? QVariant(*m_userinfo) : QVariant());
}

// UserID 42 with a LastLiveTime of 99 ends in 42.png?t=99. The time makes the address change with
// the record, so a cached older picture is not taken for the new one.
QString RoomUser_ShuPing::avatarUrl(const QJsonObject& seat)
{
    const QJsonObject player = seat.value(QStringLiteral("User")).toObject();
    // Both values come from the server: encoded so that neither can change the path or query.
    return QStringLiteral("https://") + GlobalObject::WebHost() + QStringLiteral("/Game/Images/avatar/") +
           Global::ReplyValue(Loose::asText(seat.value(QStringLiteral("UserID")))) + QStringLiteral(".png?t=") +
           Global::ReplyValue(Loose::asText(player.value(QStringLiteral("LastLiveTime"))));
}

// Chooses the avatar by comparing the new seat with the stored record, so setUserinfo must come
// after that choice. A hidden room gets a default picture, a newly taken seat or another UserID
// gets a new one, and the same UserID keeps what is on show, so repeated seat lists start no
// download. The seat is taken by value because a hidden room rewrites it.
void RoomUser_ShuPing::Show(QJsonObject seat, const QJsonObject& actionUser, const QJsonObject& room)
{
    btnZhanWei->hide();
    m_actionUser = actionUser;
    setShow(true);
    QJsonObject player = seat.value(QStringLiteral("User")).toObject();
    const bool male = Loose::asBool(player.value(QStringLiteral("Sex")));
    const bool saving = Loose::asBool(GlobalObject::GlobalSO()->value(QStringLiteral("SLL")));
    if (hidesPlayers(room)) {
        showDefaultAvatar(male);
        seat = shownSeat(std::move(seat), m_position);
        // The earlier copy still holds the real nickname; without reading it again the label below
        // would show it.
        player = seat.value(QStringLiteral("User")).toObject();
    } else if (!m_userinfo) {
        if (saving || Loose::asText(player.value(QStringLiteral("LastLiveTime"))) == QLatin1String("0"))
            showDefaultAvatar(male);
        else
            LoadImage(avatarUrl(seat));
    } else if (Loose::asText(m_userinfo->value(QStringLiteral("UserID"))) !=
               Loose::asText(seat.value(QStringLiteral("UserID")))) {
        if (saving)
            showDefaultAvatar(male);
        else
            LoadImage(avatarUrl(seat));
    }
    setUserinfo(seat);
    txtnick->setText(Loose::asText(player.value(QStringLiteral("NickName"))));
    imgTuoGuan->setVisible(Loose::asBool(seat.value(QStringLiteral("TuoGuan"))));
    // A seat that is not alive gets the out icon only while a game runs: at Step 0 the icon stays
    // hidden whatever Alive says.
    const bool running = Loose::asInt(room.value(QStringLiteral("Step"))) > 0;
    imgOut->setVisible(!Loose::asBool(seat.value(QStringLiteral("Alive"))) && running);
    imgMaster->setVisible(Loose::asBool(seat.value(QStringLiteral("IsMaster"))));
    txtnick->setColor(Loose::asNumber(player.value(QStringLiteral("UserLevel"))) > 0 ? 0xFF0000 : 0xFFFFFF);
    imgJingZhang->setVisible(Loose::asBool(seat.value(QStringLiteral("JingZhang"))));
    imgTaoPao->setVisible(Loose::asBool(seat.value(QStringLiteral("HadLeft"))));
}

bool RoomUser_ShuPing::hidesPlayers(const QJsonObject& room)
{
    return Loose::asText(room.value(QStringLiteral("Hide"))) == QLatin1String("true");
}

// Replaces only the nickname, so position 5 reads 5号玩家; UserID and the other columns stay. The
// nested User object is a copy, which is why it has to be inserted back into the seat.
QJsonObject RoomUser_ShuPing::shownSeat(QJsonObject seat, int position)
{
    QJsonObject player = seat.value(QStringLiteral("User")).toObject();
    player.insert(QStringLiteral("NickName"), QString::number(position) + QStringLiteral("号玩家"));
    seat.insert(QStringLiteral("User"), player);
    return seat;
}

// Empties the seat. The record goes first, so that a failed load arriving afterwards finds no
// player to draw.
void RoomUser_ShuPing::Hide(int step)
{
    swfshuohua->hide();
    setUserinfo(std::nullopt);
    setShow(false);
    // The empty source matters as well: if the old name stayed, showDefaultAvatar would take its
    // picture for already shown and leave the next player's box blank.
    setAvatarPicture(QPixmap(), QString());
    dropAvatarLoad();
    for (QLabel* icon : {imgTuoGuan, imgOut, imgIdentity, imgTaoPao, imgMaster, imgJingZhang})
        icon->hide();
    txtnick->setText(QString());
    // Taking a seat is offered only at step 0 and to a user of level 1 or higher; Show hides the
    // button again once somebody sits here.
    btnZhanWei->setVisible(step == 0 && Loose::asInt(GlobalObject::LoginUser()->UserLevel()) >= 1);
    // The element type is spelled out because boxlian is a plain QWidget among SkinButtons, and
    // bare braces could not settle on one type.
    for (QWidget* b : std::initializer_list<QWidget*>{btnSha, btnDu, btnYan, btnShou, btnVote, btnJiu, btnChuiMian,
                                                      btnZuZhou, btnJing, btnBi, btnCheng, boxlian})
        b->hide();
}

// Code 3 gives Images/new/room/identity/3.png, while a code outside the list gives an empty path,
// so no missing resource is looked up.
QString RoomUser_ShuPing::identityPicturePath(int code)
{
    if (!identityCodes().contains(code))
        return QString();
    return QStringLiteral("Images/new/room/identity/%1.png").arg(code);
}

QPixmap RoomUser_ShuPing::identityPicture(int code)
{
    const QString path = identityPicturePath(code);
    return path.isEmpty() ? QPixmap() : QPixmap(QStringLiteral(":/") + path);
}

QPixmap RoomUser_ShuPing::avatarboy() { return QPixmap(QStringLiteral(":/Images/new/room/avatarboy.png")); }
QPixmap RoomUser_ShuPing::avatargirl() { return QPixmap(QStringLiteral(":/Images/new/room/avatargirl.png")); }

void RoomUser_ShuPing::BiaoZhuShenFen(int code)
{
    imgIdentity->setPixmap(identityPicture(code));
    // Records which picture the label carries: code 3 is kept as 3, while a code without a
    // picture, such as 11, is kept as 0.
    imgIdentity->setProperty("identity", identityCodes().contains(code) ? code : 0);
    imgIdentity->setVisible(code != 0);
}

void RoomUser_ShuPing::HideJing() { btnJing->hide(); }
void RoomUser_ShuPing::HideHun() { btnHun->hide(); }
void RoomUser_ShuPing::HideZhu() { btnZhu->hide(); }
void RoomUser_ShuPing::HideBi() { btnBi->hide(); }
void RoomUser_ShuPing::HideCheng() { btnCheng->hide(); }

void RoomUser_ShuPing::ShowFaYan() { swfshuohua->show(); }
void RoomUser_ShuPing::FaYanEnd() { swfshuohua->hide(); }
void RoomUser_ShuPing::ShowDead(bool out) { imgOut->setVisible(out); }
void RoomUser_ShuPing::ShowJingZhang() { imgJingZhang->show(); }

void RoomUser_ShuPing::LoadImage(const QString& url)
{
    // Set before the request goes out: a non-empty address is the sign that a result is still
    // wanted, and avatarDecoded ignores any result without it.
    m_loading = url;
    emit avatarRequested(url);
    // Downloaded and decoded off the window's thread at the box's size, cut to it as the box shows
    // it; the box keeps what it shows till then. Loading again cancels the picture of the player
    // who sat here before, waiting, running or decoding, so a flood of seat changes costs no
    // download nobody will see.
    m_avatarDecoder->download(url, avatar->size(), Qt::KeepAspectRatioByExpanding, PictureDecoder::Cut::TopCentred);
}

void RoomUser_ShuPing::avatarDecoded(const QImage& picture)
{
    // The load was dropped in the meantime, by Hide or by a default picture, so a late result must
    // not replace what is shown.
    if (m_loading.isEmpty())
        return;
    // A picture that failed to load, too large in bytes or pixels, or too costly to decode.
    if (picture.isNull()) {
        avatar_ioErrorHandler();
        return;
    }
    setAvatarPicture(QPixmap::fromImage(picture), m_loading);
    // Cleared only now, since the address has just served as the name of the picture's source.
    m_loading.clear();
}

void RoomUser_ShuPing::avatar_ioErrorHandler()
{
    m_loading.clear();
    // An error after the seat was emptied has no player to take the sex from: the seat stays empty.
    if (!m_userinfo)
        return;
    showDefaultAvatar(Loose::asBool(m_userinfo->value(QStringLiteral("User")).toObject().value(QStringLiteral("Sex"))));
}

// The pending load is dropped even when the right picture is already up; otherwise a download
// started earlier would later replace the default. The two source names are mere markers that no
// download address can equal.
void RoomUser_ShuPing::showDefaultAvatar(bool male)
{
    dropAvatarLoad();
    const QString source = male ? QStringLiteral("avatarboy") : QStringLiteral("avatargirl");
    // Every seat list redraws the seats: the picture on show is not scaled again for each frame.
    if (m_avatarSource == source)
        return;
    setAvatarPicture(male ? avatarboy() : avatargirl(), source);
}

// Cancels the work and also clears the address, so that a result already on its way is ignored
// when it arrives.
void RoomUser_ShuPing::dropAvatarLoad()
{
    m_loading.clear();
    m_avatarDecoder->cancel();
}

void RoomUser_ShuPing::setAvatarPicture(const QPixmap& picture, const QString& source)
{
    m_avatarSource = source;
    if (picture.isNull()) {
        // An empty label paints nothing. Still marked opaque, it would keep Qt from repainting
        // what lies beneath, and the old avatar could stay on the screen.
        avatar->setAttribute(Qt::WA_OpaquePaintEvent, false);
        avatar->clear();
        return;
    }
    // "zoom", top-aligned: fill the box keeping proportions and cut off what overflows below or aside.
    // A decoded picture already comes cut to the box: scaling and cutting it are no-ops.
    const QSize box = avatar->size();
    const QPixmap scaled = picture.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // In a box of 114 x 100, a 200 x 100 picture keeps its scale and loses (200 - 114) / 2 = 43
    // columns on the left and as many on the right. One of 114 x 200 keeps its upper 100 rows, so
    // a face near the top survives.
    const QPixmap shown =
        scaled.size() == box ? scaled : scaled.copy((scaled.width() - box.width()) / 2, 0, box.width(), box.height());
    // A picture without transparency covers every pixel of its box: the window then repaints nothing
    // beneath it (neither the tile's backdrop nor the screen's background) when a new one arrives.
    avatar->setAttribute(Qt::WA_OpaquePaintEvent, !shown.hasAlphaChannel());
    avatar->setPixmap(shown);
}

// The number field's text goes along with each action, not only with ACTION_QINGLV. An empty seat
// sends an empty record.
void RoomUser_ShuPing::DoAction(int action)
{
    emit actionRequested(action, m_position, m_userinfo.value_or(QJsonObject()), txtqinglv->text());
}

// The signals differ in argument order: the vote and zhiChi put the record first, jingZhang the
// position.
void RoomUser_ShuPing::DoVote() { emit voteRequested(m_userinfo.value_or(QJsonObject()), m_position); }
void RoomUser_ShuPing::DoZhanWei() { emit ZhanWei(m_position); }
void RoomUser_ShuPing::DoSelectZhiChi() { emit zhiChiRequested(m_userinfo.value_or(QJsonObject()), m_position); }
void RoomUser_ShuPing::DoSelectJingZhang() { emit jingZhangRequested(m_position, m_userinfo.value_or(QJsonObject())); }
void RoomUser_ShuPing::DoSelectJiCheng() { emit jiChengRequested(m_userinfo.value_or(QJsonObject())); }
void RoomUser_ShuPing::DoSelectDaiZou() { emit daiZouRequested(m_userinfo.value_or(QJsonObject())); }

void RoomUser_ShuPing::mouseReleaseEvent(QMouseEvent* event)
{
    // Pressing on the tile and sliding off it before release does nothing. The record is passed as
    // an optional here, so the receiver can tell an empty seat from an empty record.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit ShowUserAction(m_position, m_userinfo);
}

// Watches the number field and its button, which would otherwise keep the release to themselves.
// The event is passed on afterwards, so the panel request goes out first and the button's own
// click still follows.
bool RoomUser_ShuPing::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        emit ShowUserAction(m_position, m_userinfo);
    return QWidget::eventFilter(watched, event);
}
