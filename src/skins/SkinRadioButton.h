#pragma once

#include "skins/SkinButton.h"

// A radio button with a skin ("radiobutton", "groupradiobutton"): one of its siblings, or of its
// QButtonGroup, is selected at a time.
class SkinRadioButton : public SkinButton {
    Q_OBJECT
public:
    explicit SkinRadioButton(QWidget* parent = nullptr);
    SkinRadioButton(const QString& skinClass, const QString& label, QWidget* parent = nullptr);

    bool selected() const { return isChecked(); }
    void setSelected(bool selected) { setChecked(selected); }

protected:
    // A tap selects; it never deselects, even a button alone in its row.
    void nextCheckState() override;
};
