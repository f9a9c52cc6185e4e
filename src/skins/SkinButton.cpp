/*
 * Joins Qt's button behaviour to a skin that does the drawing. makeSkin builds the skin on first
 * need and gives it geometry, label and state before showing it. From then on the event handlers
 * let QAbstractButton act first, then syncSkin passes on the resulting state. Painting draws
 * nothing itself but brings label and state up to date.
 */
#include "skins/SkinButton.h"

#include <QEvent>

#include "skins/Skin.h"
#include "skins/SkinRegistry.h"
#include "skins/TextLabel.h"

SkinButton::SkinButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover, false);
    setFocusPolicy(Qt::NoFocus);
}

SkinButton::SkinButton(const QString& skinClass, const QString& label, QWidget* parent)
    : SkinButton(parent)
{
    setText(label);
    setSkinClass(skinClass);
}

void SkinButton::setSkinClass(const QString& skinClass)
{
    const QString known = SkinRegistry::contains(skinClass) ? skinClass : QString();
    // Nothing to do when the same skin is already built, or when there was no skin class and still
    // is none.
    if (known == m_skinClass && (m_skin || known.isEmpty()))
        return;
    delete m_skin;
    m_skin = nullptr;
    m_skinClass = known;
    // A button already on the screen wears its new skin at once.
    if (isVisible())
        makeSkin();
    updateGeometry();
    update();
}

Skin* SkinButton::skin() const
{
    // Size queries are const yet may be the first to need the skin, so the lazy build casts const
    // away.
    return const_cast<SkinButton*>(this)->makeSkin();
}

Skin* SkinButton::makeSkin()
{
    if (m_skin || m_skinClass.isEmpty())
        return m_skin;
    m_skin = SkinRegistry::create(m_skinClass, this);
    m_skin->setGeometry(rect());
    pushLabel();
    syncSkin();
    m_skin->show();
    return m_skin;
}

void SkinButton::setLabel(const QString& label)
{
    setText(label);
    pushLabel();
    updateGeometry();
}

void SkinButton::pushLabel()
{
    // Runs on every repaint, so an unchanged text is not written again.
    if (m_skin && m_skin->labelDisplay() && m_skin->labelDisplay()->text() != text())
        m_skin->labelDisplay()->setText(text());
}

QString SkinButton::skinState() const
{
    // Disabled wins over down; a checked, disabled button gives "disabledAndSelected".
    QString state = !isEnabled() ? QStringLiteral("disabled") : isDown() ? QStringLiteral("down") : QStringLiteral("up");
    if (isCheckable() && isChecked())
        state += QStringLiteral("AndSelected");
    return state;
}

void SkinButton::syncSkin()
{
    if (m_skin)
        m_skin->setCurrentState(skinState());
}

QSize SkinButton::sizeHint() const
{
    const Skin* look = skin();
    return look ? look->sizeHint() : QSize(0, 0);
}

QSize SkinButton::minimumSizeHint() const
{
    const Skin* look = skin();
    return look ? look->minimumSizeHint() : QSize(0, 0);
}

void SkinButton::paintEvent(QPaintEvent*)
{
    // The skin, a child laid over the whole button, draws everything.
    makeSkin();
    // Catches changes made through the base class, such as a plain setText or setDown, which only
    // request a repaint.
    pushLabel();
    syncSkin();
}

void SkinButton::showEvent(QShowEvent* event)
{
    makeSkin();
    QAbstractButton::showEvent(event);
}

void SkinButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The skin is in no layout, so it has to be resized by hand.
    if (m_skin)
        m_skin->setGeometry(rect());
}

void SkinButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        syncSkin();
}

void SkinButton::mousePressEvent(QMouseEvent* event)
{
    // The base class updates isDown here, so the state is read only afterwards.
    QAbstractButton::mousePressEvent(event);
    syncSkin();
}

void SkinButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    syncSkin();
}

void SkinButton::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractButton::mouseReleaseEvent(event);
    syncSkin();
}

// Qt calls this for setChecked, but not when that comes from within nextCheckState, so both are
// overridden.
void SkinButton::checkStateSet()
{
    QAbstractButton::checkStateSet();
    syncSkin();
}

void SkinButton::nextCheckState()
{
    QAbstractButton::nextCheckState();
    syncSkin();
}
