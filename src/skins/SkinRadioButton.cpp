#include "skins/SkinRadioButton.h"

SkinRadioButton::SkinRadioButton(QWidget* parent)
    : SkinButton(parent)
{
    setCheckable(true);
    setAutoExclusive(true);
}

SkinRadioButton::SkinRadioButton(const QString& skinClass, const QString& label, QWidget* parent)
    : SkinRadioButton(parent)
{
    setText(label);
    setSkinClass(skinClass);
}

void SkinRadioButton::nextCheckState()
{
    // A button group unchecks the previous button through here; a tap on a checked button of a
    // group never gets here.
    if (!isChecked() || group())
        SkinButton::nextCheckState();
}
