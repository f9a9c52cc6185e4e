// Every picture the skins name is built into the program under its exact path, and each shows
// what it is: pressed pictures darker, selected pictures different from unselected ones.
#include <QPixmap>
#include <QTest>

#include <QSet>
#include <QTemporaryDir>

#include "skins/PictureSkin.h"
#include "skins/SkinRegistry.h"

namespace {
// Mean grey value, from 0 to 255, of the pixels with alpha above 128, so that transparent corners
// don't count as dark. Opaque greys of 100 and 200 beside a clear pixel give 150.
double luminance(const QImage& image)
{
    double sum = 0;
    int counted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128) {
                sum += qGray(image.pixel(x, y));
                ++counted;
            }
    // Without this test an image with no opaque pixel would give 0 / 0, which is not a number and
    // makes comparisons fail. A null image has no pixels and gives 0 as well.
    return counted ? sum / counted : 0;
}
} // namespace

class tst_SkinPictures : public QObject {
    Q_OBJECT

private slots:
    void everyNamedPictureResolves_data()
    {
        QTest::addColumn<QString>("path");
        const QStringList pictures = SkinRegistry::pictures();
        // 4 button backgrounds, 32 role-action pictures, 2 radio marks, 4 check boxes.
        QCOMPARE(pictures.size(), 42);
        // One data row for each path, so that a failure names the picture and the others are still
        // tried.
        for (const QString& path : pictures)
            QTest::newRow(qPrintable(path)) << path;
    }
    void everyNamedPictureResolves()
    {
        QFETCH(QString, path);
        // The prefix makes Qt look in the resources built into the program. Without it a file that
        // happens to lie in the working directory could satisfy the next check.
        QVERIFY(path.startsWith(QLatin1String(":/")));
        QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
    }

    // Resource paths are case sensitive on every platform, even where the file system is not. The
    // 2016 pictures are under Images and the 2015 ones under images, and the other spelling must
    // find nothing.
    void folderSpellingsAreExact()
    {
        QVERIFY(!QPixmap(QStringLiteral(":/Images/2016/anniu.png")).isNull());
        QVERIFY(QPixmap(QStringLiteral(":/images/2016/anniu.png")).isNull());
        QVERIFY(!QPixmap(QStringLiteral(":/images/2015/room/sharen_hover.png")).isNull());
        QVERIFY(QPixmap(QStringLiteral(":/Images/2015/room/sharen_hover.png")).isNull());
    }

    void pressedPicturesAreDarker_data()
    {
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("anniu") << ":/Images/2016/anniu.png" << ":/Images/2016/anniu_over.png";
        QTest::newRow("anniu2") << ":/Images/2016/anniu2.png" << ":/Images/2016/anniu2_over.png";
        for (const QString& skin : SkinRegistry::roleActionSkins()) {
            // Some skin names may carry a k_ prefix that the picture files don't have: a skin k_x
            // would use x.png and x_hover.png.
            const QString name = skin.startsWith(QLatin1String("k_")) ? skin.mid(2) : skin;
            QTest::newRow(qPrintable(name)) << QStringLiteral(":/images/2015/room/%1.png").arg(name)
                                            << QStringLiteral(":/images/2015/room/%1_hover.png").arg(name);
        }
    }
    void pressedPicturesAreDarker()
    {
        QFETCH(QString, normal);
        QFETCH(QString, pressed);
        const QImage up(normal);
        const QImage down(pressed);
        QCOMPARE(down.size(), up.size());
        // The margin of 10 asks for a visible difference: a normal picture at 120 needs a pressed
        // one below 110. If both files were missing, their sizes would match, but 0 < 0 - 10 is
        // false and the test still fails.
        QVERIFY(luminance(down) < luminance(up) - 10);
    }

    void roleActionPicturesFitTheirBoxAndDiffer()
    {
        QSet<QByteArray> seen;
        for (const QString& skin : SkinRegistry::roleActionSkins()) {
            const QString name = skin.startsWith(QLatin1String("k_")) ? skin.mid(2) : skin;
            const QImage picture(QStringLiteral(":/images/2015/room/%1.png").arg(name));
            QCOMPARE(picture.size(), QSize(100, 48));
            // This constructor copies the bytes, which has to be so because the set outlives the
            // picture of each turn of the loop.
            const QByteArray bits(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
            QVERIFY2(!seen.contains(bits), qPrintable(name + QStringLiteral(" looks like another action")));
            seen.insert(bits);
        }
    }

    void selectedPicturesDiffer_data()
    {
        QTest::addColumn<QString>("off");
        QTest::addColumn<QString>("on");
        QTest::newRow("radio") << ":/images/2015/hall/radiobutton.png" << ":/images/2015/hall/radiobutton_selected.png";
        QTest::newRow("jizhumima") << ":/images/2015/login/jizhumima0.png" << ":/images/2015/login/jizhumima1.png";
        QTest::newRow("shengliuliang") << ":/images/2015/login/shengliuliang0.png"
                                       << ":/images/2015/login/shengliuliang1.png";
    }
    void selectedPicturesDiffer()
    {
        QFETCH(QString, off);
        QFETCH(QString, on);
        const QImage a(off);
        const QImage b(on);
        // Images of different sizes are unequal anyway, so without this check a wrongly sized
        // picture would pass the next line.
        QCOMPARE(a.size(), b.size());
        QVERIFY(a != b);
    }

    // A skin picture is drawn as its bitmap, without smoothing: a 2×2 checker stretched over a
    // large button, or fitted into a box, shows its two colours and nothing in between.
    void picturesAreDrawnWithoutSmoothing_data()
    {
        // The enum value travels as an int, which Qt Test can store without a metatype
        // declaration, and is cast back in the test.
        QTest::addColumn<int>("fit");
        QTest::newRow("stretched") << int(PictureLook::Fit::Stretch);
        QTest::newRow("in a box") << int(PictureLook::Fit::Box);
    }
    void picturesAreDrawnWithoutSmoothing()
    {
        QFETCH(int, fit);
        // Deletes the folder and the picture in it at the end of the test, so it has to live until
        // the skin has been drawn.
        QTemporaryDir dir;
        // A new QImage has undefined contents, so all four pixels are set below. PNG keeps them
        // exactly, where a lossy format would mix the colours before the skin saw them.
        QImage checker(2, 2, QImage::Format_RGB32);
        checker.setPixel(0, 0, qRgb(255, 0, 0));
        checker.setPixel(1, 1, qRgb(255, 0, 0));
        checker.setPixel(1, 0, qRgb(0, 0, 255));
        checker.setPixel(0, 1, qRgb(0, 0, 255));
        const QString file = dir.filePath("checker.png");
        QVERIFY(checker.save(file));
        PictureLook look;
        look.picture = file;
        look.fit = PictureLook::Fit(fit);
        look.box = QSizeF(160, 160);
        PictureSkin skin("MainButton", look);
        skin.resize(160, 160);
        const QImage drawn = skin.grab().toImage();
        QSet<QRgb> colours;
        // Leaves out a border of 20 pixels but crosses the middle of the button, where the colours
        // meet and smoothing would show mixed values. The mask drops the alpha byte so that the
        // values compare with plain RGB numbers.
        for (int y = 20; y < 140; ++y)
            for (int x = 20; x < 140; ++x)
                colours.insert(drawn.pixel(x, y) & 0xFFFFFF);
        // Equal sets mean that both colours were seen and no third one was.
        QCOMPARE(colours, (QSet<QRgb>{0xFF0000, 0x0000FF}));
    }
};

// QPixmap and the skin widget need the application object that this main function creates.
QTEST_MAIN(tst_SkinPictures)
#include "tst_SkinPictures.moc"
