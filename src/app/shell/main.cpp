/*
 * Makes the view fill itself with black, so places no screen covers stay black.
 */
#include "app/shell/main.h"

namespace views {

main::main(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("main"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
}

} // namespace views
