// Makes every picture the program names into a folder, with a resource list for them.
// Usage: picgen <output folder>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include "Picture.h"

int main(int argc, char** argv)
{
    // Must come before QGuiApplication, which picks its platform plugin when built; offscreen lets
    // the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: picgen <output folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QFile qrc(out.filePath(QStringLiteral("pictures.qrc")));
    // QFile does not create folders, so the output folder has to exist before open().
    QDir().mkpath(out.path());
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream list(&qrc);
    list << "<RCC><qresource prefix=\"/\">\n";
    for (const Picture& picture : Picture::all()) {
        const QString file = out.filePath(picture.path);
        QDir().mkpath(QFileInfo(file).path());
        // Painting happens here, and save() takes the format from the suffix, .png or .jpg. One
        // failure stops the run with status 1.
        if (!picture.paint().save(file)) {
            QTextStream(stderr) << "cannot write " << file << "\n";
            return 1;
        }
        list << "<file>" << picture.path << "</file>\n";
    }
    list << "</qresource></RCC>\n";
    return 0;
}
