/*
 * Makes a SkinButton checkable, so its state names gain "AndSelected" while it is checked.
 */
#include "skins/SkinCheckBox.h"

SkinCheckBox::SkinCheckBox(QWidget* parent)
    : SkinButton(parent)
{
    setCheckable(true);
}

SkinCheckBox::SkinCheckBox(const QString& skinClass, const QString& label, QWidget* parent)
    : SkinCheckBox(parent)
{
    setText(label);
    setSkinClass(skinClass);
}
