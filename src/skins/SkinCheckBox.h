#pragma once

#include "skins/SkinButton.h"

// A check box with a skin ("jizhumima", "shengliuliang").
class SkinCheckBox : public SkinButton {
    Q_OBJECT
public:
    explicit SkinCheckBox(QWidget* parent = nullptr);
    SkinCheckBox(const QString& skinClass, const QString& label, QWidget* parent = nullptr);

    bool selected() const { return isChecked(); }
    void setSelected(bool selected) { setChecked(selected); }
};
