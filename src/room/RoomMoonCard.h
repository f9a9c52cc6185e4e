#pragma once

#include <QObject>
#include <QString>

class PictureDecoder;
class QImage;
class UrlLoader;
class roomphone;

// The new-moon card in force: its picture on the table, the 15-second showing when a dawn
// draws it, and the "新月" button that shows and hides it.
class RoomMoonCard : public QObject {
    Q_OBJECT
public:
    // The largest picture accepted, in bytes and in pixels on either side.
    static constexpr qint64 MaxPictureBytes = 2 * 1024 * 1024;
    static constexpr int MaxPictureSide = 2048;

    explicit RoomMoonCard(roomphone& room);

    // The picture's address for a card code (the code is percent-encoded).
    static QString pictureUrl(const QString& code);

    void ShowMoon();
    void OnMoonTime();
    // A dawn drew a card: the line, the moon phase, the picture and its 15 seconds.
    void announce();

private:
    void pictureLoaded();
    void pictureDecoded(const QImage& image);

    roomphone& m_room;
    UrlLoader* m_loader = nullptr;
    PictureDecoder* m_decoder;
};
