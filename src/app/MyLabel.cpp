/*
 * Passes TextLabel the parent and a size computed once, at construction.
 */
#include "app/MyLabel.h"

#include "app/Size.h"

MyLabel::MyLabel(QWidget* parent)
    : TextLabel(parent, Size::GetHeight(22))
{
}
