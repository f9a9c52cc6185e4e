/*
 * Creates the child widgets of the player panel, wires their taps and positions the panel's outer
 * boxes. `build` writes the widgets straight into the panel's own members, so it has to run before
 * `place` and before any panel method that touches a member widget, as these use the pointers
 * unchecked. Inside it, `buildProfile` and `buildTile` each add one group to a shared column, and
 * that column goes into a scroll area under the title strip. Both groups start hidden, and the
 * panel decides later what to show. `place` only moves widgets that already exist, so it can run
 * again at each resize.
 */
#include "seats/UserActionPanelLayout.h"

#include <functional>
#include <vector>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>

#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/SmallButton.h"
#include "seats/UserActionPanel_ShuPing.h"
#include "skins/TileLayout.h"

namespace {

int H(double units) { return Size::GetHeight(units); }
int W(double units) { return Size::GetWidth(units); }

constexpr quint32 CaptionColour = 0x999966;
constexpr quint32 ValueColour = 0xFFFF00;
constexpr quint32 NoteColour = 0xB5FF02;
// The space between the items of a group where none is given.
constexpr int Gap = 6;

// A null `name` leaves the object name unset, and a `width` of 0 leaves the width to the layout. A
// positive width is fixed, so the items after the label don't shift when its text changes.
MyLabel* label(QWidget* parent, const char* name, quint32 colour, int width = 0)
{
    auto* l = new MyLabel(parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setColor(colour);
    if (width > 0)
        l->setFixedWidth(width);
    return l;
}

MyLabel* caption(QWidget* parent, const QString& text)
{
    MyLabel* l = label(parent, nullptr, CaptionColour);
    l->setText(text);
    return l;
}

// Adds one left-aligned line to `column` and returns its layout, ready to fill. With `group`
// given, that widget becomes the line itself; otherwise a plain holder is made under `parent`. The
// layout is installed on the holder, so a caller can get the holder back through `parentWidget()`.
QHBoxLayout* row(QVBoxLayout* column, QWidget* parent, QWidget* group = nullptr)
{
    QWidget* holder = group ? group : new QWidget(parent);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Gap);
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(holder);
    return line;
}

// Rows 3 to 7: two captions, each with its value.
void pair(QVBoxLayout* column, QWidget* parent, const QString& first, MyLabel*& a, const char* aName,
          const QString& second, MyLabel*& b, const char* bName)
{
    QHBoxLayout* line = row(column, parent);
    QWidget* holder = line->parentWidget();
    // The fields `a` and `b` are references to the panel's members, so these assignments are what
    // fills them in. The widths use the height scale, as do the other value labels in the short
    // rows.
    a = label(holder, aName, ValueColour, H(100));
    b = label(holder, bName, ValueColour, H(100));
    line->addWidget(caption(holder, first));
    line->addWidget(a);
    line->addWidget(caption(holder, second));
    line->addWidget(b);
    line->addStretch(1);
}

SmallButton* button(QWidget* parent, const char* name, const QString& text, bool hidden)
{
    auto* b = new SmallButton(text, parent);
    if (name)
        b->setObjectName(QLatin1String(name));
    // For a hidden button this is an explicit hide, so showing the group later does not reveal it;
    // it needs a `show()` of its own. A button that is not hidden appears together with its
    // parent.
    b->setVisible(!hidden);
    return b;
}

void buildProfile(UserActionPanel_ShuPing& p, QVBoxLayout* info)
{
    p.actiongroup = new QWidget(p.infoGroup);
    p.actiongroup->setObjectName(QStringLiteral("actiongroup"));
    auto* column = new QVBoxLayout(p.actiongroup);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Gap);
    column->setAlignment(Qt::AlignVCenter);
    info->addWidget(p.actiongroup);

    p.scoregroup = new QWidget(p.actiongroup);
    p.scoregroup->setObjectName(QStringLiteral("scoregroup"));
    // Here the named `scoregroup` is itself the row, so hiding it would take the whole nickname
    // line away without leaving a gap.
    QHBoxLayout* line = row(column, p.actiongroup, p.scoregroup);
    p.lbnickname = label(p.scoregroup, "lbnickname", ValueColour, H(300));
    line->addWidget(caption(p.scoregroup, QStringLiteral("昵称")));
    line->addWidget(p.lbnickname);
    line->addStretch(1);

    line = row(column, p.actiongroup);
    QWidget* second = line->parentWidget();
    p.lbSex = label(second, "lbSex", 0xFFFFFF);
    p.lbpose = label(second, "lbpose", 0xFEFB05, H(60));
    p.imgLevel = new QLabel(second);
    p.imgLevel->setObjectName(QStringLiteral("imgLevel"));
    // Wide enough for "LV" and the highest level.
    p.lblevel = label(second, "lblevel", ValueColour, H(100));
    line->addWidget(p.lbSex);
    line->addWidget(p.lbpose);
    line->addWidget(p.imgLevel);
    line->addWidget(p.lblevel);
    line->addStretch(1);

    pair(column, p.actiongroup, QStringLiteral("积分"), p.lbscore, "lbscore", QStringLiteral("魅力"), p.lbcharm, "lbcharm");
    pair(column, p.actiongroup, QStringLiteral("经验"), p.lbjingyan, "lbjingyan", QStringLiteral("表演"), p.lbact, "lbact");
    pair(column, p.actiongroup, QStringLiteral("胜率"), p.lbshenglv, "lbshenglv", QStringLiteral("挡刀"), p.lbknife,
         "lbknife");
    pair(column, p.actiongroup, QStringLiteral("黑麦"), p.lbheimai, "lbheimai", QStringLiteral("领导力"), p.lbleader,
         "lbleader");
    pair(column, p.actiongroup, QStringLiteral("淹死"), p.lbyansi, "lbyansi", QStringLiteral("礼物券"), p.lbgift, "lbgift");

    column->addWidget(caption(p.actiongroup, QStringLiteral("所在工会：")));
    // The fixed width gives the multi-line text an edge to wrap at. The height is left open here
    // because the panel sets it from the wrapped text whenever the value changes; the same goes
    // for `labelmarry`.
    p.lablegonghui = label(p.actiongroup, "lablegonghui", NoteColour, W(330));
    p.lablegonghui->setMultiline(true);
    column->addWidget(p.lablegonghui);
    column->addWidget(caption(p.actiongroup, QStringLiteral("结婚信息：")));
    p.labelmarry = label(p.actiongroup, "labelmarry", NoteColour, W(330));
    p.labelmarry->setMultiline(true);
    column->addWidget(p.labelmarry);

    p.groupQingLv = new QWidget(p.actiongroup);
    p.groupQingLv->setObjectName(QStringLiteral("groupQingLv"));
    p.groupQingLv->setFixedWidth(W(400));
    auto* lovers = new QVBoxLayout(p.groupQingLv);
    lovers->setContentsMargins(0, 0, 0, 0);
    lovers->setSpacing(Gap);
    lovers->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Left without text here: the panel fills it when a seat record arrives, because it contains
    // that seat's number.
    p.loversCaption = label(p.groupQingLv, nullptr, 0xFFFFFF, H(300));
    p.txttp1 = new QLineEdit(p.groupQingLv);
    p.txttp1->setObjectName(QStringLiteral("txttp1"));
    p.txttp1->setFixedWidth(80);
    // Drawn, so the player sees where the seat number goes.
    p.txttp1->setStyleSheet(
        QStringLiteral("QLineEdit { background: #FFFFFF; color: #000000; border: 1px solid #666666; padding: 0 4px; }"));
    // Lets only digits be typed. The pattern also matches an empty box, so whoever reads the field
    // still has to handle the empty case. The line edit is the validator's parent and deletes it.
    p.txttp1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), p.txttp1));
    MyLabel* suffix = label(p.groupQingLv, nullptr, 0xFFFFFF);
    suffix->setText(QStringLiteral("号情侣"));
    p.btnQingLv = button(p.groupQingLv, "btnQingLv", QStringLiteral("连情侣"), false);
    QObject::connect(p.btnQingLv, &SmallButton::clicked, &p,
                     [&p] { p.DoAction(UserActionPanel_ShuPing::ACTION_QINGLV); });
    // The casts give the list a single element type, which the braced loop needs to compile.
    for (QWidget* w : {static_cast<QWidget*>(p.loversCaption), static_cast<QWidget*>(p.txttp1),
                       static_cast<QWidget*>(suffix), static_cast<QWidget*>(p.btnQingLv)})
        lovers->addWidget(w, 0, Qt::AlignLeft);
    // Hidden on its own, apart from `actiongroup`, since the row is offered only for some seats
    // while the profile shows for each occupied one.
    p.groupQingLv->hide();
    column->addWidget(p.groupQingLv);
    p.actiongroup->hide();
}

void buildTile(UserActionPanel_ShuPing& p, QVBoxLayout* info)
{
    p.buttonGroup = new QWidget(p.infoGroup);
    p.buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    p.buttonTile = new TileLayout(H(15), H(15), p.buttonGroup);
    info->addWidget(p.buttonGroup);
    using Panel = UserActionPanel_ShuPing;
    // `button` is a reference to a pointer member of the panel, so creating a button through an
    // entry sets that member. This works through a const entry too, since const does not reach
    // what a reference refers to.
    struct Entry {
        SmallButton*& button;
        const char* name;
        QString text;
        std::function<void()> tap;
    };
    // The order matters twice: it is the order in which buttons enter the tile, and the loop below
    // tells the two kinds apart by index. The handlers hold `p` by reference; the panel is also
    // the context object of each connection, so they are dropped when it is destroyed.
    const std::vector<Entry> entries = {
        {p.btnAi, "btnAi", QStringLiteral("爱慕"), [&p] { p.DoAction(Panel::ACTION_AI); }},
        {p.btnSha, "btnSha", QStringLiteral("杀死"), [&p] { p.DoAction(Panel::ACTION_SHAREN); }},
        {p.btnDu, "btnDu", QStringLiteral("毒死"), [&p] { p.DoAction(Panel::ACTION_DUREN); }},
        {p.btnJiu, "btnJiu", QStringLiteral("救活"), [&p] { p.DoAction(Panel::ACTION_JIUREN); }},
        {p.btnChuiMian, "btnChuiMian", QStringLiteral("施法"), [&p] { p.DoAction(Panel::ACTION_CHUIMIAN); }},
        {p.btnShou, "btnShou", QStringLiteral("守护"), [&p] { p.DoAction(Panel::ACTION_SHOUHU); }},
        {p.btnYan, "btnYan", QStringLiteral("验人"), [&p] { p.DoAction(Panel::ACTION_YANREN); }},
        {p.btnVote, "btnVote", QStringLiteral("投票"), [&p] { p.DoVote(); }},
        {p.btnQiangWei1, "btnQiangWei1", QStringLiteral("抢位"), [&p] { p.DoQiangWei(); }},
        {p.btnBi, "btnBi", QStringLiteral("枪毙"), [&p] { p.DoSelectDaiZou(); }},
        {p.btnCheng, "btnCheng", QStringLiteral("继承"), [&p] { p.DoSelectJiCheng(); }},
        {p.btnKick, "btnKick", QStringLiteral("踢出"), [&p] { p.DoKick(); }},
        {p.btnJiLu, "btnJiLu", QStringLiteral("记录"), [&p] { p.ShowMessages(); }},
        {p.btnBiaoJi, "btnBiaoJi", QStringLiteral("标记"), [&p] { p.BiaoJi(); }},
        {p.btnSendGift, "btnSendGift", QStringLiteral("送礼"), [&p] { p.btnSendGift_clickHandler(); }},
        {p.btnSendSuperGift, "btnSendSuperGift", QStringLiteral("高级"), [&p] { p.btnSendSuperGift_clickHandler(); }},
        {p.friendButton, nullptr, QStringLiteral("好友"), [&p] { p.ApplyFriend(); }},
        {p.blacklistButton, nullptr, QStringLiteral("拉黑"), [&p] { p.ToHeiMingDan(); }},
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // Entries 0 (`btnAi`) to 13 (`btnBiaoJi`) are seat buttons and start hidden; 14
        // (`btnSendGift`) to 17 (`blacklistButton`) are social and start visible. Inserting a seat
        // button above means raising this 14 by one, or `btnBiaoJi` would be treated as social.
        const bool social = i >= 14;
        e.button = button(p.buttonGroup, e.name, e.text, !social);
        if (social) {
            // The social buttons hold their cell even when hidden.
            QSizePolicy policy = e.button->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            e.button->setSizePolicy(policy);
        } else {
            // The panel watches these buttons come and go, because each change can alter the
            // number of rows. Social buttons need no watching, as their cells stay taken.
            e.button->installEventFilter(&p);
        }
        p.buttonTile->addWidget(e.button);
        QObject::connect(e.button, &SmallButton::clicked, &p, e.tap);
    }
    // The group is watched for its width, which also decides the number of rows. The filter calls
    // back into the panel even for the `hide()` below, so `buttonGroup` and `buttonTile` must both
    // be set by now.
    p.buttonGroup->installEventFilter(&p);
    p.buttonGroup->hide();
}

} // namespace

void UserActionPanelLayout::build(UserActionPanel_ShuPing& p)
{
    p.m_titleBox = new QWidget(&p);
    auto* titleColumn = new QVBoxLayout(p.m_titleBox);
    titleColumn->setContentsMargins(5, 0, 0, 0);
    titleColumn->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    p.title = label(p.m_titleBox, "title", 0x000000, 250);
    p.title->setMultiline(true);
    p.title->setMinimumHeight(30);
    p.title->setFontSize(H(26));
    titleColumn->addWidget(p.title);

    // Under the title strip. A long profile (a marriage, a guild, the lovers' row) can be taller
    // than the panel on a small screen: it then scrolls rather than cutting off the buttons.
    auto* content = new QScrollArea(&p);
    content->setFrameShape(QFrame::NoFrame);
    content->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content->setWidgetResizable(true);
    content->viewport()->setAutoFillBackground(false);
    p.m_contentBox = content;
    // Made without a parent because `setWidget` below hands it to the scroll area, which then owns
    // it.
    p.infoGroup = new QWidget;
    p.infoGroup->setObjectName(QStringLiteral("infoGroup"));
    auto* info = new QVBoxLayout(p.infoGroup);
    info->setContentsMargins(5, 5, 5, 1);
    info->setSpacing(Gap);
    buildProfile(p, info);
    buildTile(p, info);
    // Takes up the spare height, so on a tall panel the profile and the buttons stay together at
    // the top.
    info->addStretch(1);
    // `setWidget` switches the widget's background filling on, so the call that switches it off
    // has to come after it.
    content->setWidget(p.infoGroup);
    // The scroll area would paint the content over the panel's own translucent black.
    p.infoGroup->setAutoFillBackground(false);

    // Created after the title box, so it stacks above it. The title box spans the full width of
    // the strip and would otherwise cover the button and take its clicks.
    p.closeButton = button(&p, nullptr, QStringLiteral("关闭"), false);
    p.closeButton->setFixedHeight(H(50));
    QObject::connect(p.closeButton, &SmallButton::clicked, &p, &UserActionPanel_ShuPing::Hide);
}

void UserActionPanelLayout::place(UserActionPanel_ShuPing& p)
{
    const int strip = H(55);
    p.m_titleBox->setGeometry(0, 0, p.width(), strip);
    const int top = H(59);
    // The height is held at 0 when the panel is shorter than the strip: with `top` at 59 and a
    // panel 40 high, 40 - 59 = -19 becomes 0.
    p.m_contentBox->setGeometry(0, top, p.width(), std::max(0, p.height() - top));
    const QSize close(p.closeButton->width(), H(50));
    // Keeps the button 2 pixels from the top and right edges: in a panel 400 wide, a button 60
    // wide starts at 400 - 2 - 60 = 338.
    p.closeButton->setGeometry(p.width() - 2 - close.width(), 2, close.width(), close.height());
}
