#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include "FakeHttpServer.h"
#include "HostilePictures.h"
#include "PicturePoolHold.h"
#include "platform/PictureDecoder.h"

namespace {

const PictureDecoder::Limits Avatar{512 * 1024, 1024};

// What a decoder hands back for `bytes`, after every decode has ended.
QList<QImage> handedBack(PictureDecoder& decoder)
{
    QList<QImage> pictures;
    QObject receiver;
    QObject::connect(&decoder, &PictureDecoder::decoded, &receiver, [&](const QImage& picture) { pictures << picture; });
    PictureDecoder::pool().waitForDone();
    QCoreApplication::sendPostedEvents();
    return pictures;
}

// A picture with something to see: a gradient, a disc off centre and a translucent band, in
// `format` ("jpeg" or "png"), in grey or colour.
QByteArray scene(QSize size, const char* format, QImage::Format pixels)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(90, 140, 200));
    sky.setColorAt(1, QColor(230, 200, 170));
    painter.fillRect(QRect(0, 0, size.width(), size.height() * 3 / 4), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 120, 60));
    painter.drawEllipse(QRectF(size.width() * 0.1, size.height() * 0.2, size.width() * 0.4, size.height() * 0.5));
    painter.fillRect(QRect(0, size.height() * 3 / 4, size.width(), size.height() / 8), QColor(20, 160, 60, 128));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image.convertToFormat(pixels));
    return bytes;
}

// The largest and the mean difference of any channel between two pictures of one size, compared
// premultiplied.
std::pair<int, double> difference(const QImage& a, const QImage& b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    qint64 sum = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb l = left.pixel(x, y);
            const QRgb r = right.pixel(x, y);
            for (const int d : {qAbs(qRed(l) - qRed(r)), qAbs(qGreen(l) - qGreen(r)), qAbs(qBlue(l) - qBlue(r)),
                                qAbs(qAlpha(l) - qAlpha(r))}) {
                largest = std::max(largest, d);
                sum += d;
            }
        }
    }
    return {largest, double(sum) / (4.0 * left.width() * left.height())};
}

} // namespace

class tst_PictureDecoder : public QObject {
    Q_OBJECT

private slots:
    // Each is refused the way a broken picture is: a null picture, whatever its header claims.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("legal");  // the same kind of picture within the limits
        const QByteArray jpeg = HostilePictures::progressiveJpeg(QSize(256, 256));
        QTest::newRow("many scans") << HostilePictures::repeatedScans(jpeg, 8 * 1024) << jpeg;
        QTest::newRow("container hides a larger picture")
            << HostilePictures::icoHolding(HostilePictures::png(QSize(1100, 1100)), 16)
            << HostilePictures::icoHolding(HostilePictures::png(QSize(16, 16)), 16);
        QTest::newRow("too many pixels") << HostilePictures::png(QSize(1025, 8)) << HostilePictures::png(QSize(1024, 8));
        QTest::newRow("too many bytes") << HostilePictures::png(QSize(256, 600), 600)
                                        << HostilePictures::png(QSize(256, 600), 400);
        QTest::newRow("broken") << QByteArray("\x89PNG\r\n\x1a\nnot a picture") << HostilePictures::png(QSize(8, 8));
    }
    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, legal);
        PictureDecoder decoder(Avatar);
        decoder.decode(bytes, QSize(114, 100), Qt::KeepAspectRatioByExpanding);
        QList<QImage> pictures = handedBack(decoder);
        QCOMPARE(pictures.size(), 1);
        QVERIFY(pictures.first().isNull());
        QVERIFY(PictureDecoder::read(legal, Avatar, QSize(), Qt::KeepAspectRatio).width() > 0);
    }

    // What a container holds is bounded before it is decoded, on every path: no picture past
    // the largest that any path accepts is allocated.
    void allocationIsBounded()
    {
        const PictureDecoder::Limits roomy{4 * 1024 * 1024, 4096};
        QVERIFY(PictureDecoder::read(HostilePictures::icoHolding(HostilePictures::png(QSize(2100, 2100)), 16), roomy,
                                     QSize(), Qt::KeepAspectRatio)
                    .isNull());
        QCOMPARE(PictureDecoder::read(HostilePictures::png(QSize(2000, 2000)), roomy, QSize(), Qt::KeepAspectRatio).size(),
                 QSize(2000, 2000));
    }

    void scansAreCounted()
    {
        const QByteArray jpeg = HostilePictures::progressiveJpeg(QSize(64, 64));
        const int scans = PictureDecoder::jpegScans(jpeg);
        QVERIFY2(scans >= 2 && scans <= 20, qPrintable(QString::number(scans)));
        const QByteArray many = HostilePictures::repeatedScans(jpeg, 16 * 1024);
        QVERIFY(PictureDecoder::jpegScans(many) > PictureDecoder::MaxJpegScans);
        QCOMPARE(PictureDecoder::jpegScans(HostilePictures::png(QSize(8, 8))), 0);
    }

    // A large legal picture is kept at the size shown, never enlarged.
    void keptAtTheShownSize_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<int>("fit");
        QTest::addColumn<QSize>("kept");
        const QByteArray large = HostilePictures::png(QSize(1024, 512));
        QTest::newRow("stretched") << large << QSize(114, 264) << int(Qt::IgnoreAspectRatio) << QSize(114, 264);
        QTest::newRow("filling") << large << QSize(100, 100) << int(Qt::KeepAspectRatioByExpanding) << QSize(200, 100);
        QTest::newRow("fitting") << large << QSize(100, 100) << int(Qt::KeepAspectRatio) << QSize(100, 50);
        QTest::newRow("jpeg") << HostilePictures::progressiveJpeg(QSize(1024, 512)) << QSize(100, 100)
                              << int(Qt::KeepAspectRatioByExpanding) << QSize(200, 100);
        QTest::newRow("small") << HostilePictures::png(QSize(50, 40)) << QSize(114, 100)
                               << int(Qt::KeepAspectRatioByExpanding) << QSize(50, 40);
    }
    void keptAtTheShownSize()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, shown);
        QFETCH(int, fit);
        QFETCH(QSize, kept);
        PictureDecoder decoder(Avatar);
        decoder.decode(bytes, shown, Qt::AspectRatioMode(fit));
        const QList<QImage> pictures = handedBack(decoder);
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first().size(), kept);
    }

    // Kept at the size shown, a picture looks as the whole of it smoothly scaled to that size does,
    // whatever fraction of it a JPEG was decoded at and whatever was left to shrink after.
    void looksAsTheWholePictureScaled_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<int>("fit");
        QTest::addColumn<QSize>("kept");
        const auto colour = QImage::Format_RGB32;
        QTest::newRow("jpeg avatar at a half") << scene(QSize(256, 256), "jpeg", colour) << QSize(114, 100)
                                               << int(Qt::KeepAspectRatioByExpanding) << QSize(114, 114);
        QTest::newRow("jpeg at an eighth") << scene(QSize(1024, 512), "jpeg", colour) << QSize(100, 60)
                                           << int(Qt::KeepAspectRatio) << QSize(100, 50);
        QTest::newRow("jpeg whose sides no fraction divides") << scene(QSize(1023, 517), "jpeg", colour) << QSize(100, 60)
                                                              << int(Qt::KeepAspectRatio) << QSize(100, 50);
        QTest::newRow("jpeg stretched") << scene(QSize(640, 480), "jpeg", colour) << QSize(300, 50)
                                        << int(Qt::IgnoreAspectRatio) << QSize(300, 50);
        QTest::newRow("jpeg in grey") << scene(QSize(200, 200), "jpeg", QImage::Format_Grayscale8) << QSize(70, 70)
                                      << int(Qt::KeepAspectRatio) << QSize(70, 70);
        QTest::newRow("jpeg just under the box") << scene(QSize(120, 120), "jpeg", colour) << QSize(114, 100)
                                                 << int(Qt::KeepAspectRatioByExpanding) << QSize(114, 114);
        QTest::newRow("png with transparency") << scene(QSize(300, 200), "png", QImage::Format_ARGB32) << QSize(90, 90)
                                               << int(Qt::KeepAspectRatio) << QSize(90, 60);
        QTest::newRow("png narrowed only") << scene(QSize(300, 200), "png", colour) << QSize(150, 400)
                                           << int(Qt::IgnoreAspectRatio) << QSize(150, 200);
        QTest::newRow("png lowered only") << scene(QSize(300, 200), "png", colour) << QSize(400, 90)
                                          << int(Qt::IgnoreAspectRatio) << QSize(300, 90);
        QTest::newRow("png to a sliver") << scene(QSize(1000, 300), "png", colour) << QSize(3, 100)
                                         << int(Qt::IgnoreAspectRatio) << QSize(3, 100);
    }
    void looksAsTheWholePictureScaled()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, shown);
        QFETCH(int, fit);
        QFETCH(QSize, kept);
        const QImage picture = PictureDecoder::read(bytes, Avatar, shown, Qt::AspectRatioMode(fit));
        QCOMPARE(picture.size(), kept);
        const QImage whole = QImage::fromData(bytes).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const auto [largest, mean] = difference(picture, whole.scaled(kept, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // JPEG decoded at a fraction differs from the whole decoded and scaled by the encoder's
        // rounding along sharp edges; anything misplaced, stretched or mixed up shows far more.
        QVERIFY2(mean < 2 && largest < 48, qPrintable(QStringLiteral("mean %1, largest %2").arg(mean).arg(largest)));
    }

    // Cut to its box, a picture is exactly what the box shows of the whole kept picture: its top,
    // centred across; one no larger than the box is handed back whole.
    void cutToTheBox_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QRect>("part");
        const auto colour = QImage::Format_RGB32;
        QTest::newRow("jpeg avatar, bottom cut") << scene(QSize(256, 256), "jpeg", colour) << QSize(114, 100)
                                                 << QRect(0, 0, 114, 100);
        QTest::newRow("png wider than tall, sides cut") << scene(QSize(300, 200), "png", colour) << QSize(90, 90)
                                                        << QRect(22, 0, 90, 90);
        QTest::newRow("png kept at its own size, bottom cut") << scene(QSize(120, 160), "png", colour)
                                                              << QSize(120, 100) << QRect(0, 0, 120, 100);
        QTest::newRow("smaller than the box") << scene(QSize(50, 40), "png", colour) << QSize(114, 100)
                                              << QRect(0, 0, 50, 40);
    }
    void cutToTheBox()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, shown);
        QFETCH(QRect, part);
        const QImage whole = PictureDecoder::read(bytes, Avatar, shown, Qt::KeepAspectRatioByExpanding);
        const QImage cut = PictureDecoder::read(bytes, Avatar, shown, Qt::KeepAspectRatioByExpanding,
                                                PictureDecoder::Cut::TopCentred);
        QCOMPARE(cut, whole.copy(part));
    }

    // Nothing is handed back before the decode in the pool has ended: the placeholder stays.
    void decodedOffTheCallersThread()
    {
        PicturePoolHold busy;
        PictureDecoder decoder(Avatar);
        QSignalSpy decoded(&decoder, &PictureDecoder::decoded);
        decoder.decode(HostilePictures::png(QSize(64, 64)), QSize(32, 32), Qt::KeepAspectRatio);
        QCoreApplication::processEvents();
        QVERIFY(decoder.busy());
        QCOMPARE(decoded.size(), 0);
        busy.release();
        QTRY_COMPARE(decoded.size(), 1);
        QCOMPARE(decoded.first().first().value<QImage>().size(), QSize(32, 32));
        QVERIFY(!decoder.busy());
    }

    // Only the picture asked for last is handed back; a decoder that is gone receives nothing.
    void onlyTheLastPictureIsHandedBack()
    {
        PicturePoolHold busy;
        PictureDecoder decoder(Avatar);
        auto* gone = new PictureDecoder(Avatar);
        gone->decode(HostilePictures::png(QSize(16, 16)), QSize(), Qt::KeepAspectRatio);
        decoder.decode(HostilePictures::png(QSize(16, 16)), QSize(), Qt::KeepAspectRatio);
        decoder.decode(HostilePictures::png(QSize(24, 24)), QSize(), Qt::KeepAspectRatio);
        decoder.decode(HostilePictures::png(QSize(8, 8)), QSize(), Qt::KeepAspectRatio);
        delete gone;
        busy.release();
        const QList<QImage> pictures = handedBack(decoder);
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first().size(), QSize(8, 8));
        decoder.decode(HostilePictures::png(QSize(8, 8)), QSize(), Qt::KeepAspectRatio);
        decoder.cancel();
        QVERIFY(handedBack(decoder).isEmpty());
    }

    // A downloaded picture is handed back once, decoded at the shown size; one that fails to
    // download is handed back as a broken picture is, a null one. Of pictures asked for in turn,
    // only the last is handed back.
    void downloadedThenDecoded()
    {
        FakeHttpServer host;
        host.setKeepAlive(true);
        host.setHandler([](const FakeRequest& r) {
            if (r.path == "/missing")
                return FakeReply{404};
            return FakeReply{200, HostilePictures::png(QSize(r.query("side").toInt(), r.query("side").toInt())), "image/png"};
        });
        QVERIFY(host.start());
        const QString at = "http://" + host.hostAndPort();
        PictureDecoder decoder(Avatar);
        QList<QImage> pictures;
        connect(&decoder, &PictureDecoder::decoded, this, [&](const QImage& picture) { pictures << picture; });
        const auto download = [&](const QString& path) {
            pictures.clear();
            decoder.download(at + path, QSize(32, 32), Qt::KeepAspectRatio);
            QTRY_VERIFY_WITH_TIMEOUT(!decoder.busy(), 20000);
        };
        download("/picture?side=64");
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first().size(), QSize(32, 32));
        download("/missing");
        QCOMPARE(pictures.size(), 1);
        QVERIFY(pictures.first().isNull());
        decoder.download(at + "/picture?side=48", QSize(), Qt::KeepAspectRatio);
        download("/picture?side=16");
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first().size(), QSize(16, 16));
        // A picture asked for and dropped is never handed back, before or after the next one.
        decoder.download(at + "/picture?side=24", QSize(), Qt::KeepAspectRatio);
        decoder.cancel();
        download("/picture?side=8");
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first().size(), QSize(8, 8));
    }
};

QTEST_MAIN(tst_PictureDecoder)
#include "tst_PictureDecoder.moc"
