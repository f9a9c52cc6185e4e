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

QString SkinButton::skinClass() const
{
    return m_skin ? m_skin->skinClass() : QString();
}

void SkinButton::setSkinClass(const QString& skinClass)
{
    if (m_skin && m_skin->skinClass() == skinClass)
        return;
    delete m_skin;
    m_skin = SkinRegistry::create(skinClass, this);
    if (m_skin) {
        m_skin->setGeometry(rect());
        pushLabel();
        syncSkin();
        m_skin->show();
    }
    updateGeometry();
    update();
}

void SkinButton::setLabel(const QString& label)
{
    setText(label);
    pushLabel();
    updateGeometry();
}

void SkinButton::pushLabel()
{
    if (m_skin && m_skin->labelDisplay() && m_skin->labelDisplay()->text() != text())
        m_skin->labelDisplay()->setText(text());
}

QString SkinButton::skinState() const
{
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
    return m_skin ? m_skin->sizeHint() : QSize(0, 0);
}

QSize SkinButton::minimumSizeHint() const
{
    return m_skin ? m_skin->minimumSizeHint() : QSize(0, 0);
}

void SkinButton::paintEvent(QPaintEvent*)
{
    // The skin, a child laid over the whole button, draws everything.
    pushLabel();
    syncSkin();
}

void SkinButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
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
