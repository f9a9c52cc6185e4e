/*
 * Builds a page that shows only its centred title and counts its openings and closings. Calling
 * QWidget's show() or hide() directly bypasses both the counters and the signals.
 */
#include "app/SubPanel.h"

#include <QVBoxLayout>

#include "app/MyLabel.h"
#include "app/Size.h"

SubPanel::SubPanel(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_titleLabel(new MyLabel(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_titleLabel->setText(title);
    m_titleLabel->setColor(0xCCCCCC);
    m_titleLabel->setFontSize(Size::GetHeight(30));
    column->addWidget(m_titleLabel, 0, Qt::AlignCenter);
}

void SubPanel::Show()
{
    // Count and visibility change before the signal, so its slots see the new state.
    ++m_shown;
    show();
    emit shown();
}

void SubPanel::Hide()
{
    ++m_hidden;
    hide();
    emit hidden();
}
