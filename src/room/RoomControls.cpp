/*
 * Builds the whole widget tree of the table screen in one constructor and keeps pointers to the
 * parts that other code works with. The screen gets a backdrop, the table (seats, information bar,
 * tabs, input and logs), a button bar, floating overlays and a side panel. Siblings that overlap
 * are drawn in the order they are created, so the order of the blocks matters. No signals are
 * connected here, and the direct children of the screen get no position. After construction the
 * remaining methods only read or change the selected tab and list the sub-panels.
 */
#include "room/RoomControls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include "app/Size.h"
#include "channels/messagesView.h"
#include "platform/SwipeRow.h"
#include "room/RoomBackdrop.h"
#include "room/RoomLog.h"
#include "seats/biaoJi.h"
#include "seats/selectshenfen.h"
#include "shop/gift.h"
#include "shop/supergift.h"

namespace {

// W() and H() turn design units into pixels through Size. Numbers passed through neither, such as
// a spacing of 6, are plain pixels and do not follow the scale.
int W(double units) { return Size::GetWidth(units); }
int H(double units) { return Size::GetHeight(units); }

// Alpha 77 of 255 is about 30 percent. The style sheets below spell out the same colour as
// rgba(255,255,255,77), so a change here has to be made there as well.
const QColor translucentWhite(255, 255, 255, 77);

// Returns the pointer with its own type, so a widget can be created, named and stored in a single
// expression.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

MyLabel* label(QWidget* parent, const char* name, const QString& text, quint32 color, int fontSize)
{
    auto* l = named(new MyLabel(parent), name);
    l->setText(text);
    l->setColor(color);
    l->setFontSize(fontSize);
    return l;
}

// The row must already have its layout, because the button is added through row->layout(). Calls
// therefore fix the order of the buttons from left to right.
SkinButton* barButton(QWidget* row, const char* name, const QString& caption, const char* skin, int width, bool shown,
                      bool keepsRoom = false)
{
    // Most of the bar's buttons stay hidden until a game needs them: their skins wait until shown.
    auto* b = named(new SkinButton(QLatin1String(skin), caption, row), name);
    b->setFixedSize(width, H(59));
    QSizePolicy policy = b->sizePolicy();
    // With keepsRoom a hidden button leaves its gap and its neighbours stay where they are;
    // without it the row closes up. sizePolicy() returns a copy, so the changed policy has to be
    // set again.
    policy.setRetainSizeWhenHidden(keepsRoom);
    b->setSizePolicy(policy);
    b->setVisible(shown);
    row->layout()->addWidget(b);
    return b;
}

// The view shows a log that the caller passes in. Padding and font size are expected in pixels,
// already scaled, while the leading is scaled here.
ChatLogView* logView(QWidget* parent, const char* name, RoomLog* log, int paddingBottom, int fontSize)
{
    auto* view = named(new ChatLogView(parent), name);
    view->setLog(log);
    view->setLeading(H(8));
    view->setPaddingBottom(paddingBottom);
    view->setFontSize(fontSize);
    view->setTextColor(QColor(0xEF, 0xEF, 0xEF));
    return view;
}

// A group whose children lie on top of each other, each filling it (a backdrop and its content).
QGridLayout* stack(QWidget* group)
{
    // Callers put everything into cell 0,0, where a grid layout lets widgets overlap. The backdrop
    // must be created before the content, or it would be drawn over it.
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    return grid;
}

// A row of five seats: each seat in a cell of its own, the cells sharing the width equally.
QWidget* seatRow(QWidget* parent, const QList<RoomUser_ShuPing*>& seats, const QList<int>& order)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < order.size(); ++i) {
        // The first and last seats go to the outer edges and the others are centred in their
        // cells, so the row reaches both sides of the screen.
        const Qt::Alignment align = i == 0 ? Qt::AlignLeft : i == order.size() - 1 ? Qt::AlignRight : Qt::AlignHCenter;
        // The order holds seat numbers, which start at 1, while the list starts at 0: seat 14 is
        // seats[13]. Adding a seat to this layout also makes the row its parent.
        layout->addWidget(seats[order[i] - 1], 1, align | Qt::AlignTop);
    }
    return row;
}

// The upright counterpart of seatRow(): the cells share the height equally, the first seat sits at
// the top, the last at the bottom, and `side` pushes them all towards the outer edge.
QWidget* seatColumn(QWidget* parent, const QList<RoomUser_ShuPing*>& seats, const QList<int>& order, Qt::Alignment side)
{
    auto* column = new QWidget(parent);
    column->setFixedWidth(H(120));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (int i = 0; i < order.size(); ++i) {
        const Qt::Alignment align = i == 0 ? Qt::AlignTop : i == order.size() - 1 ? Qt::AlignBottom : Qt::AlignVCenter;
        layout->addWidget(seats[order[i] - 1], 1, align | side);
    }
    return column;
}

// A scroll area whose content floats over what lies behind it. Done with fill flags, not a
// style sheet: a sheet on the area would put every widget inside it under Qt's slow style-sheet
// style at start-up.
void seeThrough(QScrollArea* area)
{
    // Call this only once the area has its content. Before that, widget() is null, only the
    // viewport is cleared, and setting the content later would turn its fill on again.
    area->viewport()->setAutoFillBackground(false);
    if (QWidget* content = area->widget())
        content->setAutoFillBackground(false); // setWidget turned it on
}

} // namespace

// The three logs are passed on to their views and must exist before this runs. Apart from the row
// of bar buttons and the body of the side panel, which are handed to their scrollers when filled,
// each widget gets its parent on creation.
RoomControls::RoomControls(QWidget* screen, RoomLog* publicLog, RoomLog* teamLog, RoomLog* loversLog)
{
    // Created first among the children of the screen, so it is drawn behind the table and the
    // button bar.
    _roomphone_Rect1 = named(new RoomBackdrop(screen, QColor(0x003366), Qt::black, 2), "_roomphone_Rect1");
    _roomphone_VGroup1 = named(new QWidget(screen), "_roomphone_VGroup1");
    _roomphone_Group6 = named(new QWidget(screen), "_roomphone_Group6");

    // Seats, numbered clockwise from the top left.
    for (int n = 1; n <= 18; ++n) {
        // All 18 seats are created before any row is laid out, because the rows and columns below
        // pick them by number from this list. Seat n is at index n - 1.
        auto* seat = new RoomUser_ShuPing(_roomphone_VGroup1);
        seat->setObjectName(QStringLiteral("player%1").arg(n));
        seat->setPosition(n);
        players.append(seat);
    }
    auto* column = new QVBoxLayout(_roomphone_VGroup1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(seatRow(_roomphone_VGroup1, players, {1, 2, 3, 4, 5}));

    // Information bar.
    _roomphone_Group2 = named(new QWidget(_roomphone_VGroup1), "_roomphone_Group2");
    _roomphone_Group2->setFixedHeight(W(65));
    QGridLayout* infoStack = stack(_roomphone_Group2);
    infoStack->addWidget(new RoomBackdrop(_roomphone_Group2, QColor(0, 0, 0, 51), translucentWhite, W(3), W(6)), 0, 0);
    auto* info = new QWidget(_roomphone_Group2);
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(W(6), 0, W(6), 0);
    infoRow->setSpacing(H(3));
    txtRoomName = label(info, "txtRoomName", QString(), 0xFFFFFF, W(26));
    // Up to its width of 280 units; it gives way (a long name ends in "…") when the quick
    // replies and the countdown share the bar, so the role never goes under them.
    txtRoomName->setMaximumWidth(std::min(W(280), 300));
    txtRoomName->setMinimumWidth(W(80));
    txtRoomName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    txtRoomName->setElide(true);
    // The name takes spare width ahead of the stretch further on, 10 to 1, until it reaches its
    // maximum. What is left then goes to the stretch and keeps the role at the right end.
    infoRow->addWidget(txtRoomName, 10, Qt::AlignVCenter);
    btnYes = named(new SkinButton(QStringLiteral("MainButton"), QStringLiteral("Yes"), info), "btnYes");
    btnNo = named(new SkinButton(QStringLiteral("MainButton"), QStringLiteral("No"), info), "btnNo");
    // A layout gives no room to hidden widgets, so the bar closes up until a question shows these
    // two.
    for (SkinButton* b : {btnYes, btnNo}) {
        b->setFixedSize(H(64), H(59));
        b->hide();
    }
    auto* answers = new QHBoxLayout;
    answers->setSpacing(H(10));
    answers->addWidget(btnYes);
    answers->addWidget(btnNo);
    infoRow->addLayout(answers);
    txtTimer = label(info, "txtTimer", QStringLiteral("0"), 0xFF0000, W(32));
    txtTimer->setFontWeight(QStringLiteral("bold"));
    // A fixed width keeps the rest of the bar from moving when the number of digits changes.
    txtTimer->setFixedWidth(H(40));
    txtTimer->hide();
    infoRow->addWidget(txtTimer, 0, Qt::AlignVCenter);
    infoRow->addStretch(1);
    MyLabel* caption = label(info, "_roomphone_MyLabel3", QStringLiteral("身份"), 0xFFFFFF, W(26));
    // Fixed at the size of its text so that the row cannot squeeze it. This has to follow label(),
    // which sets the text and the font size being measured.
    caption->setFixedWidth(caption->textFitSize().width());
    infoRow->addWidget(caption, 0, Qt::AlignVCenter);
    lbIdentity = label(info, "lbIdentity", QStringLiteral("旁观者"), 0xFFFF00, W(26));
    lbIdentity->setMinimumWidth(W(110));
    infoRow->addWidget(lbIdentity, 0, Qt::AlignVCenter);
    infoStack->addWidget(info, 0, 0);
    column->addWidget(_roomphone_Group2);

    // Middle band: a column of seats on each side of the centre area.
    auto* band = new QWidget(_roomphone_VGroup1);
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(0, 0, 0, 0);
    bandRow->setSpacing(2);
    // Columns are listed from top to bottom. Since the seats run clockwise, the left side counts
    // down from 18 to 15, the right side counts up from 6 to 9, and the bottom row runs from 14 to
    // 10.
    bandRow->addWidget(named(seatColumn(band, players, {18, 17, 16, 15}, Qt::AlignLeft), "_roomphone_VGroup2"));
    auto* centre = new QWidget(band);
    QGridLayout* centreStack = stack(centre);
    centreStack->addWidget(new RoomBackdrop(centre, QColor(0, 0, 0, 51), translucentWhite, W(3), W(6)), 0, 0);
    auto* inner = named(new QWidget(centre), "_roomphone_VGroup8");
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(H(6), 0, H(6), H(6));
    innerColumn->setSpacing(H(5));
    centreStack->addWidget(inner, 0, 0);
    bandRow->addWidget(centre, 1);
    bandRow->addWidget(named(seatColumn(band, players, {6, 7, 8, 9}, Qt::AlignRight), "_roomphone_VGroup10"));
    // Only the band has a stretch factor, so it takes the height that the seat rows and the
    // information bar leave over.
    column->addWidget(band, 1);
    column->addWidget(seatRow(_roomphone_VGroup1, players, {14, 13, 12, 11, 10}));

    // Tabs.
    auto* tabs = new QHBoxLayout;
    tabs->setContentsMargins(0, 5, 5, 5);
    tabs->setSpacing(H(5));
    tabs->addStretch(1);
    // A button group is exclusive by default: checking one tab unchecks the other two.
    messageTabs = new QButtonGroup(inner);
    btngonggong = named(new SkinRadioButton(QStringLiteral("groupradiobutton"), QStringLiteral("公共频道"), inner), "btngonggong");
    btntuandui = named(new SkinRadioButton(QStringLiteral("groupradiobutton"), QStringLiteral("团队频道"), inner), "btntuandui");
    btnqinglv = named(new SkinRadioButton(QStringLiteral("groupradiobutton"), QStringLiteral("情侣频道"), inner), "btnqinglv");
    int tabIndex = 0;
    for (SkinRadioButton* tab : {btngonggong, btntuandui, btnqinglv}) {
        tab->setFixedSize(W(95), H(40));
        // The IDs are 0 for the public, 1 for the team and 2 for the lovers' channel.
        // selectedTab() and selectTab() speak in these numbers, so reordering the tabs would
        // change their meaning.
        messageTabs->addButton(tab, tabIndex++);
        tabs->addWidget(tab);
        // A divider follows each tab except the last.
        if (tab != btnqinglv) {
            auto* bar = label(inner, "", QStringLiteral("|"), 0xCCCCCC, H(24));
            bar->setFixedWidth(H(8));
            tabs->addWidget(bar);
        }
    }
    // Must agree with the log left visible below, which is the public one.
    btngonggong->setSelected(true);
    _roomphone_SmallButton1 = named(new SmallButton(QStringLiteral("清"), inner), "_roomphone_SmallButton1");
    _roomphone_SmallButton1->setFixedSize(H(50), H(50));
    tabs->addWidget(_roomphone_SmallButton1);
    innerColumn->addLayout(tabs);

    // Input.
    auto* input = new QHBoxLayout;
    input->setContentsMargins(0, 0, 5, 0);
    input->setSpacing(0);
    txtmessage = named(new QLineEdit(inner), "txtmessage");
    txtmessage->setFixedHeight(H(49));
    // The sheet needs its font size in pixels, so the scaled value is filled in. The disabled rule
    // greys the text while typing is blocked.
    txtmessage->setStyleSheet(QStringLiteral("QLineEdit{color:#ffffff; background:rgba(255,255,255,25);"
                                             "border:1px solid rgba(255,255,255,77); font-size:%1px;}"
                                             "QLineEdit:disabled{color:#888888;}")
                                  .arg(H(24)));
    input->addWidget(txtmessage, 1);
    btnSend = named(new SmallButton(QStringLiteral("发"), inner), "btnSend");
    btnSend->setFixedSize(H(50), H(50));
    input->addWidget(btnSend);
    innerColumn->addLayout(input);

    // The three logs, the night countdown and the hint line lie on top of each other.
    auto* logs = named(new QWidget(inner), "_roomphone_Group4");
    // All layers share one cell and are stacked in order of creation: the logs, then the countdown
    // that covers them, then the hint line on top.
    QGridLayout* logStack = stack(logs);
    txtpqlmessage = logView(logs, "txtpqlmessage", loversLog, 0, W(22));
    txtTeam = logView(logs, "txtTeam", teamLog, H(10), W(22));
    txtTeam->hide();
    // Only the selected tab's log shows: the logs are transparent, so a hidden one would
    // otherwise draw through the public log.
    txtpqlmessage->hide();
    txtpmessage = logView(logs, "txtpmessage", publicLog, H(10), W(20));
    groupTimer = named(new QWidget(logs), "groupTimer");
    QGridLayout* timerStack = stack(groupTimer);
    timerStack->addWidget(new RoomBackdrop(groupTimer, QColor(0, 0, 0, 128), translucentWhite, W(3)), 0, 0);
    auto* timerText = new QWidget(groupTimer);
    auto* timerColumn = new QVBoxLayout(timerText);
    timerColumn->setAlignment(Qt::AlignCenter);
    labeltitle = label(timerText, "labeltitle", QStringLiteral("现在是爱神活动时间"), 0xFFFF00, H(26));
    labeltimer = label(timerText, "labeltimer", QStringLiteral("30"), 0xFF0000, H(60));
    timerColumn->addWidget(labeltitle, 0, Qt::AlignHCenter);
    timerColumn->addWidget(labeltimer, 0, Qt::AlignHCenter);
    timerStack->addWidget(timerText, 0, 0);
    groupTimer->hide();
    grouptishi = named(new QWidget(logs), "grouptishi");
    grouptishi->setFixedHeight(H(40));
    grouptishi->setCursor(Qt::PointingHandCursor);
    auto* hintRow = new QHBoxLayout(grouptishi);
    hintRow->setContentsMargins(0, 0, 0, 0);
    lbtishi = label(grouptishi, "lbtishi", QString(), 0xFF0000, H(24));
    lbtishi->setTextAlign(QStringLiteral("center"));
    // Lets mouse events fall through the text to grouptishi, which shows the hand cursor and is
    // meant to receive the click.
    lbtishi->setAttribute(Qt::WA_TransparentForMouseEvents);
    hintRow->addWidget(lbtishi, 1);
    grouptishi->hide();
    // The list type is spelled out because the pointers have different classes, and a bare braced
    // list would not compile.
    for (QWidget* layer : std::initializer_list<QWidget*>{txtpqlmessage, txtTeam, txtpmessage, groupTimer})
        logStack->addWidget(layer, 0, 0);
    // Aligned to the bottom with its fixed height, the hint covers only a strip of the log and not
    // the whole cell.
    logStack->addWidget(grouptishi, 0, 0, Qt::AlignBottom);
    logStack->setContentsMargins(0, 0, 0, 0);
    innerColumn->addWidget(logs, 1);

    // Bottom button bar: the row scrolls sideways when the shown buttons are wider than the screen.
    QGridLayout* barStack = stack(_roomphone_Group6);
    barStack->addWidget(new RoomBackdrop(_roomphone_Group6, QColor(0x003366), Qt::black, 2), 0, 0);
    barScroller = new SwipeRow(_roomphone_Group6);
    barRow = new QWidget;
    // The layout has to be in place before the first barButton() call, which adds to it.
    auto* barLayout = new QHBoxLayout(barRow);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(5);
    barLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The first flag is whether the button shows from the start, the second whether it keeps its
    // place when hidden. Hall, refresh and the two zoom buttons keep theirs; the others give up
    // their width.
    btnyou = barButton(barRow, "btnyou", QStringLiteral("系统功能"), "MainButton1", W(100), true);
    btnReady = barButton(barRow, "btnReady", QStringLiteral("坐下"), "MainButton1", W(64), false);
    btnQiLi = barButton(barRow, "btnQiLi", QStringLiteral("起立"), "MainButton1", W(64), false);
    btnStart = barButton(barRow, "btnStart", QStringLiteral("开始"), "MainButton1", W(64), false);
    btnHall = barButton(barRow, "btnHall", QStringLiteral("大厅"), "MainButton", W(64), true, true);
    btnReresh = barButton(barRow, "btnReresh", QStringLiteral("刷新"), "MainButton", W(64), true, true);
    btnJiShiBen = barButton(barRow, "btnJiShiBen", QStringLiteral("记事本"), "MainButton", W(80), true);
    btnMoon = barButton(barRow, "btnMoon", QStringLiteral("新月"), "MainButton", W(64), false);
    btnOutMaster = barButton(barRow, "btnOutMaster", QStringLiteral("踢房主"), "MainButton", W(80), false);
    btnTuoGuan = barButton(barRow, "btnTuoGuan", QStringLiteral("托管"), "MainButton", W(64), false);
    btnXiaoTuo = barButton(barRow, "btnXiaoTuo", QStringLiteral("取托"), "MainButton", W(64), false);
    btnTouXiang = barButton(barRow, "btnTouXiang", QStringLiteral("投降"), "MainButton", W(64), false);
    btnZiBao = barButton(barRow, "btnZiBao", QStringLiteral("自曝"), "MainButton", W(64), false);
    btnTestVideo = barButton(barRow, "btnTestVideo", QStringLiteral("试麦"), "MainButton", W(64), false);
    btnEndFayan = barButton(barRow, "btnEndFayan", QStringLiteral("过麦"), "MainButton", W(64), false);
    btnFangDa = barButton(barRow, "btnFangDa", QStringLiteral("放大"), "MainButton", W(64), true, true);
    btnSuoXiao = barButton(barRow, "btnSuoXiao", QStringLiteral("缩小"), "MainButton", W(64), true, true);
    // The row goes in once it is filled, and seeThrough() comes after it because it needs the
    // content to be set.
    barScroller->setRow(barRow);
    seeThrough(barScroller);
    barStack->addWidget(barScroller, 0, 0);

    // Floating overlays.
    txtTimer1 = label(screen, "txtTimer1", QStringLiteral("40"), 0xFFFF00, 108);
    txtTimer1->setFontWeight(QStringLiteral("bold"));
    txtTimer1->hide();
    userpanel = named(new UserActionPanel_ShuPing(screen), "userpanel");
    userpanel->hide();
    imgMoon = named(new QLabel(screen), "imgMoon");
    // Stretches the picture to the size of the label, whatever size the label is given.
    imgMoon->setScaledContents(true);
    imgMoon->hide();

    // Side panel: one sub-panel at a time under a title.
    groupmianban = named(new QWidget(screen), "groupmianban");
    QGridLayout* panelStack = stack(groupmianban);
    // Alpha 178 of 255 is about 70 percent, so the table behind the panel stays faintly visible.
    panelStack->addWidget(new RoomBackdrop(groupmianban, QColor(0, 0, 0, 178), translucentWhite, W(3)), 0, 0);
    auto* panel = new QWidget(groupmianban);
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 10, 10, 10);
    lbmianban = label(panel, "lbmianban", QStringLiteral("玩家操作面板"), 0xFFFFCC, W(26));
    lbmianban->setFixedWidth(W(300));
    header->addWidget(lbmianban);
    header->addStretch(1);
    btnmianbanclose = named(new SkinButton(QStringLiteral("MainButton1"), QStringLiteral("X"), panel), "btnmianbanclose");
    btnmianbanclose->setFixedSize(H(50), H(50));
    header->addWidget(btnmianbanclose);
    panelColumn->addLayout(header);
    auto* divider = new QFrame(panel);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color:rgba(255,255,255,77);"));
    panelColumn->addWidget(divider);
    auto* panelScroller = new QScrollArea(panel);
    panelScroller->setFrameShape(QFrame::NoFrame);
    // The content follows the width and height of the viewport, and scrolling starts only when the
    // panel's minimum size no longer fits.
    panelScroller->setWidgetResizable(true);
    mianbancaozuo = named(new QWidget, "mianbancaozuo");
    auto* body = new QVBoxLayout(mianbancaozuo);
    body->setContentsMargins(10, 10, 10, 10);
    // The member has the same name as its class, so the leading :: is needed to reach the type.
    jishiben = new ::jishiben(mianbancaozuo);
    jishiben->hide();
    txtjilu = named(new QPlainTextEdit(mianbancaozuo), "txtjilu");
    txtjilu->setReadOnly(true);
    txtjilu->setStyleSheet(QStringLiteral("QPlainTextEdit{color:#000000; background:#f4f4f4; font-size:%1px;}").arg(W(26)));
    txtjilu->hide();
    micset = named(new QWidget(mianbancaozuo), "micset");
    auto* mic = new QVBoxLayout(micset);
    mic->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    mic->setSpacing(W(12));
    mic->addWidget(label(micset, "_roomphone_MyLabel12", QStringLiteral("麦克风设备选择"), 0xFFFFFF, W(20)));
    miclist = named(new QComboBox(micset), "miclist");
    mic->addWidget(miclist);
    mic->addWidget(label(micset, "_roomphone_MyLabel13", QStringLiteral("麦克风音量"), 0xFFFFFF, W(20)));
    // Runs while the two captions are the only MyLabel children of micset. Any label added above
    // this line would get the same minimum size.
    for (MyLabel* caption : micset->findChildren<MyLabel*>())
        caption->setMinimumSize(W(200), W(30));
    micyinliang = named(new QSlider(Qt::Horizontal, micset), "micyinliang");
    micyinliang->setRange(0, 100);
    mic->addWidget(micyinliang);
    _roomphone_Button21 = named(new SkinButton(QStringLiteral("MainButton"), QStringLiteral("开始试麦"), micset), "_roomphone_Button21");
    _roomphone_Button21->setFixedSize(H(100), W(59));
    mic->addWidget(_roomphone_Button21, 0, Qt::AlignHCenter);
    micset->hide();
    comselectshenfen = new ::selectshenfen(mianbancaozuo);
    commessageview = new ::messagesView(mianbancaozuo);
    combiaoji = new ::biaoJi(mianbancaozuo);
    comgift = new ::gift(mianbancaozuo);
    comsupergift = new ::supergift(mianbancaozuo);
    // subPanels() reads the members, so all eight must be created before this loop. They share one
    // layout, and as hidden widgets take no room, the one that is shown fills the panel.
    for (QWidget* sub : subPanels()) {
        sub->hide();
        body->addWidget(sub, 1);
    }
    // The body had no parent until now; the scroll area takes ownership of it here, after its
    // layout has been filled.
    panelScroller->setWidget(mianbancaozuo);
    seeThrough(panelScroller);
    panelColumn->addWidget(panelScroller, 1);
    panelStack->addWidget(panel, 0, 0);
    // Each sub-panel was hidden on its own and stays so when the group is shown, so opening the
    // side panel means showing both the group and one sub-panel.
    groupmianban->hide();
}

// Gives the tab's ID, 0 to 2, or -1 when no tab is checked.
int RoomControls::selectedTab() const { return messageTabs->checkedId(); }

void RoomControls::selectTab(int index)
{
    // An index without a tab finds no button and leaves the selection as it was. No log view is
    // shown or hidden here, only the tab is checked.
    if (QAbstractButton* tab = messageTabs->button(index))
        tab->setChecked(true);
}

// The constructor hides and lays out exactly the widgets listed here, in this order. A new
// sub-panel has to be added to the list, or it is neither hidden nor placed.
QList<QWidget*> RoomControls::subPanels() const
{
    return {jishiben, txtjilu, micset, comselectshenfen, commessageview, combiaoji, comgift, comsupergift};
}
