/*
 * Draws a control from one of two pictures chosen by state, stretched over the skin or fitted into
 * a box. A state change reaches applyState, which loads the pixmap that paintEvent later draws.
 * The optional label is a child widget, placed by layoutParts and counted in the size hint only
 * under Stretch.
 */
#include "skins/PictureSkin.h"

#include <QPainter>

#include "skins/TextLabel.h"

PictureSkin::PictureSkin(const QString& skinClass, const PictureLook& look, QWidget* parent)
    : Skin(skinClass, look.states, parent)
    , m_look(look)
{
    if (look.fit == PictureLook::Fit::Box)
        m_box = QSize(scale(look.box.width()), scale(look.box.height()));
    // A minimum with either side zero or negative counts as empty and is skipped.
    if (!look.minimum.isEmpty())
        setMinimumSize(scale(look.minimum.width()), scale(look.minimum.height()));
    if (look.label) {
        m_label = makeLabel(this);
        m_label->setObjectName(QStringLiteral("labelDisplay"));
        if (!look.labelAlign.isEmpty())
            m_label->setTextAlign(look.labelAlign);
        watchLabel(m_label);
    }
    // setCurrentState ignores the state the skin already has, so the first picture must be loaded
    // here.
    applyState(currentState());
}

void PictureSkin::applyState(const QString& state)
{
    const QString source = m_look.alternateStates.contains(state) ? m_look.alternate : m_look.picture;
    if (source == m_source)
        return;
    m_source = source;
    m_pixmap = QPixmap(source);
}

QSize PictureSkin::contentSize() const
{
    if (m_look.fit == PictureLook::Fit::Box)
        return m_box;
    // Measured from the usual picture whatever the state, so the wanted size does not change when
    // the alternate is shown.
    QSize size = QPixmap(m_look.picture).size();
    if (m_label)
        size = size.expandedTo(m_label->sizeHint());
    return size;
}

void PictureSkin::layoutParts()
{
    if (!m_label)
        return;
    // The label keeps its own size, centred over the picture.
    const QSize labelSize = m_label->sizeHint();
    m_label->setGeometry(QRect(QPoint((width() - labelSize.width()) / 2, (height() - labelSize.height()) / 2),
                               labelSize));
}

void PictureSkin::paintEvent(QPaintEvent*)
{
    if (m_pixmap.isNull())
        return;
    // Skin pictures are drawn as their bitmaps are, without smoothing.
    QPainter p(this);
    if (m_look.fit == PictureLook::Fit::Stretch) {
        p.drawPixmap(rect(), m_pixmap);
        return;
    }
    // Kept in proportion inside the box.
    const QSize fitted = m_pixmap.size().scaled(m_box, Qt::KeepAspectRatio);
    // With a 40x40 box, an 80x40 picture is fitted to 40x20 and drawn at (0, 10).
    p.drawPixmap(QRect(QPoint((m_box.width() - fitted.width()) / 2, (m_box.height() - fitted.height()) / 2), fitted),
                 m_pixmap);
}
