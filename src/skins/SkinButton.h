#pragma once

#include <QAbstractButton>

class Skin;

// A push button that wears a skin named by class ("MainButton", "k_sharen", ...). The skin draws
// everything: the button paints nothing of the desktop style, is never dimmed, and knows no
// hover ("over" never occurs on a touch screen). It is "down" while held with the touch on it,
// "disabled" while disabled (and then ignores taps), else "up"; a checked button adds
// "AndSelected". Taps arrive as the ordinary `clicked` signal.
class SkinButton : public QAbstractButton {
    Q_OBJECT
public:
    // The skin is made when the button is first shown or asked for its skin or size, not with the
    // button: every screen is built at start and most of their buttons stay hidden for a long
    // while. Once made, a skin stays as made (a later change of the design grid leaves it alone).
    explicit SkinButton(QWidget* parent = nullptr);
    SkinButton(const QString& skinClass, const QString& label, QWidget* parent = nullptr);

    QString skinClass() const { return m_skinClass; }
    // An unknown name leaves the button without a skin: it then draws nothing.
    void setSkinClass(const QString& skinClass);
    Skin* skin() const;

    QString label() const { return text(); }
    // Writes the label into the skin's label part at once.
    void setLabel(const QString& label);

    // The state the button gives its skin now.
    QString skinState() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void syncSkin();
    void pushLabel();
    Skin* makeSkin();

    QString m_skinClass;
    Skin* m_skin = nullptr;
};
