#pragma once

#include <QPixmap>

#include "skins/Skin.h"

// `radiobutton`: a row of the radio mark (a second picture while selected) and the label.
class RadioSkin : public Skin {
    Q_OBJECT
public:
    static const QString Unselected;
    static const QString Selected;
    // The unscaled gap between the mark and the label.
    static constexpr int Gap = 6;

    explicit RadioSkin(QWidget* parent = nullptr);

    TextLabel* labelDisplay() const override { return m_label; }
    QString currentPicture() const override { return m_source; }
    QRect markRect() const;

protected:
    void applyState(const QString& state) override;
    QSize contentSize() const override;
    void layoutParts() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSize markSize() const;

    QString m_source;
    QPixmap m_pixmap;
    int m_markHeight;
    TextLabel* m_label;
};
