#pragma once

#include <QVariant>
#include <QWidget>

class MyLabel;

// The small self-drawn button: a light vertical gradient with a thin gradient outline and one
// centred caption. It has no pressed or disabled look; a tap arrives as `clicked`, and a
// disabled button ignores taps.
class SmallButton : public QWidget {
    Q_OBJECT
public:
    explicit SmallButton(QWidget* parent = nullptr);
    SmallButton(const QString& label, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    // The caption shows at once, before or after the button is shown.
    void setLabel(const QString& label);
    quint32 color() const { return m_color; }
    void setColor(quint32 rgb);
    MyLabel* buttonlabel() const { return m_buttonlabel; }

    QSize sizeHint() const override;

signals:
    void clicked();
    void propertyChange(const QString& name, const QVariant& oldValue, const QVariant& newValue);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeCaption();

    QString m_label;
    quint32 m_color = 0x000000;
    MyLabel* m_buttonlabel;
    bool m_pressed = false;
};
