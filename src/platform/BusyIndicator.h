#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// The spinning busy mark: twelve spokes, the brightest one stepping round while it is visible.
class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget* parent = nullptr);

    void setSymbolColor(const QColor& color) { m_color = color; }
    void setRotationInterval(int ms);
    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer;
    QColor m_color = Qt::white;
    int m_step = 0;
};
