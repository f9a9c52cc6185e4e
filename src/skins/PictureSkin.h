#pragma once

#include <QPixmap>
#include <QSize>

#include "skins/Skin.h"

// How a picture skin looks: one picture, a second one in some states, and optionally the host's
// label centred on top.
struct PictureLook {
    enum class Fit {
        Stretch, // the picture fills the whole skin, proportions not kept
        Box,     // the picture sits in a fixed design box at the top-left corner
    };
    QString picture;               // resource path of the usual picture
    QString alternate;             // resource path of the picture of `alternateStates`
    QStringList alternateStates;   // e.g. {"down"}
    QStringList states = Skin::ButtonStates;
    Fit fit = Fit::Stretch;
    QSizeF box;                    // design units, for Fit::Box
    QSizeF minimum;                // design units; empty for none
    bool label = false;            // draws the host's label
    QString labelAlign;            // text alignment inside the label; empty keeps the label's own
};

// A skin made of pictures: the button skins, the role-action skins and the check-box skins.
class PictureSkin : public Skin {
    Q_OBJECT
public:
    PictureSkin(const QString& skinClass, const PictureLook& look, QWidget* parent = nullptr);

    TextLabel* labelDisplay() const override { return m_label; }
    QString currentPicture() const override { return m_source; }
    // The design box in pixels, taken once when the skin is built (Fit::Box only).
    QSize boxSize() const { return m_box; }

protected:
    void applyState(const QString& state) override;
    QSize contentSize() const override;
    void layoutParts() override;
    void paintEvent(QPaintEvent* event) override;

private:
    PictureLook m_look;
    QString m_source;
    QPixmap m_pixmap;
    QSize m_box;
    TextLabel* m_label = nullptr;
};
