#pragma once

#include "skins/Skin.h"

// `groupradiobutton`: a tab drawn as its label alone: white, yellow while selected, orange
// while a selected tab is held.
class TabSkin : public Skin {
    Q_OBJECT
public:
    explicit TabSkin(QWidget* parent = nullptr);

    TextLabel* labelDisplay() const override { return m_label; }

protected:
    void applyState(const QString& state) override;
    QSize contentSize() const override;
    void layoutParts() override;

private:
    TextLabel* m_label;
};
