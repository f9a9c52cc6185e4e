#pragma once

#include <memory>

#include <QImage>
#include <QObject>
#include <QSize>

class QThreadPool;
class Transfer;

// Pictures from the web, decoded off the window's thread and kept at the size they are shown.
// Each picture path owns one decoder: a new picture asked for drops the one still decoding, and
// a decoder that is gone receives nothing. Until `decoded` the screen keeps its placeholder.
// What the web sends is judged by what it decodes to, not by what its header or container says:
// an .ico may name 256×256 in its directory and hold a far larger PNG.
class PictureDecoder : public QObject {
    Q_OBJECT
public:
    // What a path accepts: the file's bytes and the decoded picture's pixels on either side.
    struct Limits {
        qint64 maxBytes;
        int maxSide;
    };

    // A real progressive JPEG has about 10 scans (libjpeg's default script has 10, other
    // encoders' scripts stay below 20), but each scan is a pass over the whole picture that may
    // take a dozen bytes: thousands of them cost minutes. 64 leaves room for any encoder's script
    // and bounds the decode at about 6 times that of a real picture of the same size.
    static constexpr int MaxJpegScans = 64;
    // No path accepts more than 2048×2048 at 4 bytes a pixel. Set as the image readers' limit for
    // the whole program at the first decode (Qt has no other), it also bounds the picture that a
    // container holds, which the image plug-ins decode before anything can look at its size.
    static constexpr int AllocationLimitMB = 16;

    // What of a picture kept larger than its box is handed back: all of it, or only what the box
    // shows of it, its top and as much cut off either side, so that the window's thread gets the
    // picture ready to draw.
    enum class Cut { None, TopCentred };

    explicit PictureDecoder(Limits limits, QObject* parent = nullptr);
    ~PictureDecoder() override;

    // Decodes `bytes` for a box of `shown` filled as `fit` says (the picture is never enlarged)
    // and cut to it as `cut` says; a picture asked for earlier and not yet handed back is dropped.
    void decode(const QByteArray& bytes, QSize shown, Qt::AspectRatioMode fit, Cut cut = Cut::None);
    // Downloads the picture at `url` on the picture lane and decodes it as `decode` does. The
    // bytes go from the lane's thread straight to the decoders' pool, and the window's thread
    // hears once, of the decoded picture; a download that fails hands back a null picture, as a
    // broken picture does.
    void download(const QString& url, QSize shown, Qt::AspectRatioMode fit, Cut cut = Cut::None);
    // Drops the picture being downloaded or decoded, if any.
    void cancel();
    // A picture was asked for and is not handed back yet.
    bool busy() const { return m_request != nullptr; }

    // The same work on the calling thread: the picture at the shown size, or a null picture when
    // it is broken or past the limits.
    static QImage read(const QByteArray& bytes, Limits limits, QSize shown, Qt::AspectRatioMode fit,
                       Cut cut = Cut::None);
    // The scans of a JPEG, counted in one walk over its segments; 0 for bytes that are no JPEG.
    static int jpegScans(const QByteArray& bytes);
    // Where the pictures are decoded.
    static QThreadPool& pool();

    // A picture asked for, shared with the job that decodes it.
    struct Request;

signals:
    // The picture asked for last; a null picture when it was broken or refused.
    void decoded(const QImage& picture);

private:
    void handBack(const std::shared_ptr<Request>& request, const QImage& picture);

    Limits m_limits;
    std::shared_ptr<Request> m_request;
    std::shared_ptr<Transfer> m_transfer;
};
