#pragma once

#include <QPixmap>
#include <QWidget>

// A picture that fills its box: "letterbox" keeps its proportions and leaves the bands empty,
// "stretch" fills the box whatever the proportions. A tap on it signals `clicked`.
// A picture given by its source is decoded when it is first drawn or asked for, not when it is
// set: screens are all built at start, hidden, and a picture that never reaches the screen then
// costs neither time nor memory.
class ImageView : public QWidget {
    Q_OBJECT
public:
    enum class Scale { Letterbox, Stretch };
    // Shared pictures go through Qt's picture cache (decoded once however many views show them);
    // a private one is decoded for this view alone and freed with it.
    enum class Sharing { Shared, Private };

    explicit ImageView(QWidget* parent = nullptr);
    ImageView(const QString& source, Scale scale, QWidget* parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString& source, Sharing sharing = Sharing::Shared);
    void setPixmap(const QPixmap& pixmap);
    const QPixmap& pixmap() const;
    void setScale(Scale scale);

    // Where the picture lands inside the view.
    QRect pictureRect() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap decode() const;

    QString m_source;
    // The source's size, read from its header; the decoded picture once it was needed.
    QSize m_sourceSize;
    mutable QPixmap m_pixmap;
    mutable bool m_decoded = true;
    Sharing m_sharing = Sharing::Shared;
    Scale m_scale = Scale::Letterbox;
};
