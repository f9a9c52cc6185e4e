#pragma once

#include <QPixmap>
#include <QWidget>

// The start-up picture, scaled to fit with its proportions kept; the bands it leaves are black.
class SplashView : public QWidget {
    Q_OBJECT
public:
    explicit SplashView(const QString& picture, QWidget* parent = nullptr);

    // Where the picture lands inside the view.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};
