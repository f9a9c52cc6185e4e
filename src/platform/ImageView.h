#pragma once

#include <QPixmap>
#include <QWidget>

// A picture that fills its box: "letterbox" keeps its proportions and leaves the bands empty,
// "stretch" fills the box whatever the proportions. A tap on it signals `clicked`.
class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class Scale { Letterbox, Stretch };

    explicit ImageView(QWidget* parent = nullptr);
    ImageView(const QString& source, Scale scale, QWidget* parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString& source);
    void setPixmap(const QPixmap& pixmap);
    const QPixmap& pixmap() const { return m_pixmap; }
    void setScale(Scale scale);

    // Where the picture lands inside the view.
    QRect pictureRect() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_source;
    QPixmap m_pixmap;
    Scale m_scale = Scale::Letterbox;
};
