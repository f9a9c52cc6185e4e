/*
 * Builds the shared body of a pane: a list that takes the spare height above one button of fixed
 * size. The button's click is left unconnected here, so a subclass such as buyvip has to wire it.
 */
#include "shop/OptionPane.h"

#include <QVBoxLayout>

#include "app/Size.h"
#include "shop/ShopList.h"
#include "skins/SkinButton.h"

OptionPane::OptionPane(const QString& buttonId, const QString& caption, QWidget* parent)
    : QWidget(parent)
    , optionlist(new ShopList(QStringLiteral("ID"), {QStringLiteral("OptionName")},
                              [](const QStringList& cells) { return cells[0]; }, this))
    , m_button(new SkinButton(QStringLiteral("MainButton"), caption, this))
{
    optionlist->setObjectName(QStringLiteral("optionlist"));
    m_button->setObjectName(buttonId);
    m_button->setFixedSize(Size::GetHeight(100), Size::GetHeight(59));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(optionlist, 1);
    column->addWidget(m_button, 0, Qt::AlignLeft);
}
