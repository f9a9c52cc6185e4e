/*
 * Puts a row of tabs above a stack of three pages and switches pages by hiding and showing
 * widgets. Each click handler sets the visibility of all three pages, so one shows whichever was
 * open before. Show() goes through the first tab's handler, while the separator line is painted by
 * the centre itself from the stack's position.
 */
#include "profile/usercenter.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "app/Size.h"
#include "profile/myself.h"
#include "profile/updateuserinfo.h"
#include "profile/userxingxiang.h"
#include "skins/SkinRadioButton.h"

namespace {

// A hidden page gives up its room, so the visible one has the whole stack.
void hideWithoutRoom(QWidget* page)
{
    QSizePolicy policy = page->sizePolicy();
    policy.setRetainSizeWhenHidden(false);
    page->setSizePolicy(policy);
    // An explicitly hidden child stays hidden when its parent is shown, so no page appears until a
    // handler picks it.
    page->hide();
}

} // namespace

usercenter::usercenter(QWidget* parent)
    : QWidget(parent)
    , m_groupbuttons(new QButtonGroup(this))
    , m_stack(new QWidget(this))
{
    setObjectName(QStringLiteral("comusercenter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Size::GetHeight(10));

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(Size::GetHeight(10));
    tabs->setAlignment(Qt::AlignHCenter);
    m_btnself = addTab(QStringLiteral("btnself"), QStringLiteral("个人信息"));
    m_btnupdate = addTab(QStringLiteral("btnupdate"), QStringLiteral("修改资料"));
    m_btnxingxiang = addTab(QStringLiteral("btnxingxiang"), QStringLiteral("购买形象"));
    for (SkinRadioButton* tab : {m_btnself, m_btnupdate, m_btnxingxiang})
        tabs->addWidget(tab);
    column->addLayout(tabs);
    // The separator line is painted in the gap below the tabs.
    column->addSpacing(1);

    auto* pages = new QVBoxLayout(m_stack);
    pages->setContentsMargins(0, 0, 0, 0);
    m_commyself = new myself(m_stack);
    m_comupdate = new updateuserinfo(m_stack);
    m_comxingxiang = new userxingxiang(m_stack);
    for (QWidget* page : {static_cast<QWidget*>(m_commyself), static_cast<QWidget*>(m_comupdate),
                          static_cast<QWidget*>(m_comxingxiang)}) {
        hideWithoutRoom(page);
        pages->addWidget(page, 1);
    }
    column->addWidget(m_stack, 1);

    // Every tap runs its handler, also on the tab already selected.
    connect(m_btnself, &SkinRadioButton::clicked, this, &usercenter::btnself_clickHandler);
    connect(m_btnupdate, &SkinRadioButton::clicked, this, &usercenter::btnupdate_clickHandler);
    connect(m_btnxingxiang, &SkinRadioButton::clicked, this, &usercenter::btnxingxiang_clickHandler);
}

SkinRadioButton* usercenter::addTab(const QString& id, const QString& label)
{
    auto* tab = new SkinRadioButton(QStringLiteral("groupradiobutton"), label, this);
    tab->setObjectName(id);
    tab->setFixedSize(Size::GetHeight(120), Size::GetHeight(40));
    // The group is exclusive by default, so checking one checkable tab unchecks the others. It
    // does not own them: the centre does, as their parent.
    m_groupbuttons->addButton(tab);
    return tab;
}

void usercenter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(255, 255, 255, int(0.3 * 255)), 1));
    // Half a gap above the stack's laid-out top: if GetHeight(10) gives 10, a stack starting at 60
    // puts the line at 55.
    const int y = m_stack->geometry().top() - Size::GetHeight(10) / 2;
    painter.drawLine(QPointF(width() * 0.01, y), QPointF(width() * 0.99, y));
}

void usercenter::Show()
{
    show();
    m_btnself->setSelected(true);
    // Called directly, as the handlers are connected to clicked and the page must load however the
    // tab came to be selected.
    btnself_clickHandler();
}

void usercenter::btnself_clickHandler()
{
    m_commyself->show();
    // Runs on every tap, so tapping the selected tab again repeats it.
    m_commyself->Show();
    m_comupdate->hide();
    m_comxingxiang->hide();
}

void usercenter::btnupdate_clickHandler()
{
    m_commyself->hide();
    m_comupdate->show();
    m_comxingxiang->hide();
}

void usercenter::btnxingxiang_clickHandler()
{
    m_commyself->hide();
    m_comupdate->hide();
    // Repeated taps are cheap: Show() returns early while the list was already requested for the
    // same sex and that request has not failed.
    m_comxingxiang->Show();
    m_comxingxiang->show();
}
