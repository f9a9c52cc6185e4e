/*
 * Shows a tab as one text label, whose colour follows the button's state and whose measured size
 * becomes the skin's content size.
 */
#include "skins/TabSkin.h"

#include "skins/TextLabel.h"

TabSkin::TabSkin(QWidget* parent)
    : Skin(QStringLiteral("groupradiobutton"), ToggleStates, parent)
    , m_label(makeLabel(this))
{
    m_label->setObjectName(QStringLiteral("labelDisplay"));
    m_label->setTextAlign(QStringLiteral("left"));
    m_label->setColor(0xFFFFFF);
    m_label->setFontWeight(QStringLiteral("normal"));
    m_label->setFontSize(scale(24));
    m_label->setCursor(Qt::PointingHandCursor);
    watchLabel(m_label);
}

void TabSkin::applyState(const QString& state)
{
    // An unselected tab stays white even while held, since plain "down" falls through to the last
    // branch.
    if (state == QLatin1String("downAndSelected"))
        m_label->setColor(0xFF9900);
    else if (state == QLatin1String("upAndSelected"))
        m_label->setColor(0xFFFF00);
    else
        m_label->setColor(0xFFFFFF);
}

QSize TabSkin::contentSize() const
{
    return m_label->textFitSize();
}

void TabSkin::layoutParts()
{
    // As wide as the tab; as high as the label measures.
    const int labelHeight = m_label->height() > 0 ? m_label->height() : 0;
    // Passing back the label's own height keeps its measurement; a zero height leaves TextLabel to
    // measure it.
    m_label->setGeometry(0, 0, width(), labelHeight);
}
