/*
 * Draws a radio mark at the left edge with its label beside it. The state picks the mark's pixmap,
 * while markSize supplies the one measure that contentSize, layoutParts and paintEvent all build
 * on, so the hint, the label's place and the drawn mark agree.
 */
#include "skins/RadioSkin.h"

#include <QPainter>

#include "skins/TextLabel.h"

const QString RadioSkin::Unselected = QStringLiteral(":/images/2015/hall/radiobutton.png");
const QString RadioSkin::Selected = QStringLiteral(":/images/2015/hall/radiobutton_selected.png");

RadioSkin::RadioSkin(QWidget* parent)
    : Skin(QStringLiteral("radiobutton"), ToggleStates, parent)
    , m_markHeight(scale(48))
    , m_label(makeLabel(this))
{
    m_label->setObjectName(QStringLiteral("labelDisplay"));
    m_label->setTextAlign(QStringLiteral("start"));
    watchLabel(m_label);
    // Loads the first picture, since the base constructor cannot call this override.
    applyState(currentState());
}

void RadioSkin::applyState(const QString& state)
{
    const bool selected = state == QLatin1String("downAndSelected") || state == QLatin1String("upAndSelected");
    const QString source = selected ? Selected : Unselected;
    if (source == m_source)
        return;
    m_source = source;
    m_pixmap = QPixmap(source);
}

QSize RadioSkin::markSize() const
{
    // Only the height is given: the width follows the picture's proportions.
    const QSize natural = QPixmap(Unselected).size();
    // Square fallback for a picture that failed to load; it also keeps the division below from
    // meeting a zero height.
    if (natural.isEmpty())
        return {m_markHeight, m_markHeight};
    // Multiplies before dividing to keep integer precision: a 30x40 picture at mark height 48
    // becomes 36 wide.
    return {natural.width() * m_markHeight / natural.height(), m_markHeight};
}

QRect RadioSkin::markRect() const
{
    const QSize mark = markSize();
    return {QPoint(0, (height() - mark.height()) / 2), mark};
}

QSize RadioSkin::contentSize() const
{
    // The mark is measured from the unselected picture, so selecting does not move the label.
    const QSize mark = markSize();
    const QSize label = m_label->textFitSize();
    return {mark.width() + Gap + label.width(), std::max(mark.height(), label.height())};
}

void RadioSkin::layoutParts()
{
    // The label stands beside the mark, centred on it.
    const int left = markSize().width() + Gap;
    const int labelHeight = std::min(height(), m_label->textFitSize().height());
    // In a skin narrower than the mark and gap, the label gets width 0 rather than a negative one.
    m_label->setGeometry(left, (height() - labelHeight) / 2, std::max(0, width() - left), labelHeight);
}

void RadioSkin::paintEvent(QPaintEvent*)
{
    // Skin pictures are drawn as their bitmaps are, without smoothing.
    QPainter p(this);
    p.drawPixmap(markRect(), m_pixmap);
}
