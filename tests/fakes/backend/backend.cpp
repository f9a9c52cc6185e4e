// The local backend as a program: prints the CA file the client must trust, then serves until
// killed.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include "HostileFloods.h"
#include "LocalBackend.h"
#include "WebCallNote.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({"data-dir", "Folder for the backend's throw-away CA.", "folder",
                       QDir::temp().filePath(QStringLiteral("quorvel-backend"))});
    options.addOption({"web-port", "Port of the web service (HTTPS).", "port", "47443"});
    options.addOption({"download-port", "Port of the download host (HTTP).", "port", "47080"});
    options.addOption({"rtmp-port", "Port of the loudspeaker, chat and guide services and the voice relay (RTMP).", "port", "1935"});
    options.addOption({"first-room", "Room number of the lobby's first room; the rooms listen on 19820 + their number.",
                       "number", "1"});
    options.addOption({"flood", "Serve the hostile input in FILE on the route KIND (repeatable; kinds: " + HostileFloods::kinds()
                                    + "); every web-service call is then noted as it arrives.",
                       "KIND=FILE"});
    options.addOption({"cue", "Hold the room's and the channel's floods until a line arrives on standard input."});
    // Ends the program here on --help or an unknown option, so a mistyped command line never gets
    // as far as starting the backend.
    options.process(app);

    LocalBackend backend(options.value("data-dir"));
    LocalBackend::Ports ports;
    // Text that is not a number from 0 to 65535 turns into 0: 47443 stays 47443, but 70000 reads
    // as 0.
    ports.web = options.value("web-port").toUShort();
    ports.download = options.value("download-port").toUShort();
    ports.rtmp = options.value("rtmp-port").toUShort();
    ports.firstRoom = options.value("first-room").toInt();
    const bool serving = backend.start(ports);
    // Read whether or not the start worked: problems are printed in both cases, but only a failed
    // start ends the program.
    QStringList problems = backend.problems();
    if (serving && options.isSet("flood")) {
        // values() hands over each --flood given, where value() would keep just the last one.
        problems << HostileFloods::install(backend, options.values("flood"), options.isSet("cue"));
        // Comes after the floods because it wraps the handler found at this moment; a handler set
        // later without calling this one would silence the notes.
        WebCallNote::install(backend.web());
    }
    for (const QString& problem : problems)
        QTextStream(stderr) << problem << "\n";
    if (!serving)
        return 1;
    // Qt::endl flushes, so a script reading through a pipe gets both lines before exec() blocks.
    QTextStream(stdout) << "web service: https://" << backend.webHost() << "\nca: " << backend.caFile() << Qt::endl;
    return app.exec();
}
