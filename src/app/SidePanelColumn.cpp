/*
 * Gives the page its layout and title and returns plain pointers to both; Qt parentage makes the
 * page own them, so nobody else deletes them.
 */
#include "app/SidePanelColumn.h"

#include <QVBoxLayout>

#include "app/MyLabel.h"
#include "app/Size.h"

SidePanelColumn SidePanelColumn::build(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Size::GetHeight(20));
    auto* title = new MyLabel(page);
    title->setObjectName(QStringLiteral("txttitle"));
    title->setColor(0xFFFFFF);
    title->setFontSize(Size::GetHeight(24));
    column->addWidget(title);
    return {column, title};
}
