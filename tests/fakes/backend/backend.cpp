// The local backend: every fake service in one program, with a demo account, so the client can
// be tried on one machine. Prints the CA file the client must trust, then serves until killed.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include "DemoGifts.h"
#include "DemoLobby.h"
#include "DemoMoonCards.h"
#include "DemoProfile.h"
#include "DemoRegistration.h"
#include "DemoRoom.h"
#include "DemoShop.h"
#include "DemoSignIn.h"
#include "DemoTalk.h"
#include "FakeHttpServer.h"
#include "FakeLoudspeakerService.h"
#include "FakeRtmpServer.h"
#include "FakeWebService.h"
#include "TestCa.h"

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
    options.process(app);

    const TestCa ca(options.value("data-dir"));
    if (!ca.ok()) {
        QTextStream(stderr) << "could not make the test CA (is openssl installed?)\n";
        return 1;
    }
    FakeWebService web;
    DemoLobby::install(web);
    DemoMoonCards::install(web);
    DemoGifts::install(web);
    DemoAccounts accounts; // the demo account and those registered while the backend runs
    DemoRegistration::install(web, accounts);
    DemoSignIn::install(web, accounts);
    DemoProfile::install(web, accounts);
    DemoShop shop; // after sign-in: it shows its purses in the user's refresh
    shop.install(web);
    if (!web.start(ca.certFile(), ca.keyFile(), options.value("web-port").toUShort())) {
        QTextStream(stderr) << "could not listen on the web-service port\n";
        return 1;
    }
    // The download host: the version file names the client's own version, so no prompt.
    FakeHttpServer download;
    download.setHandler([](const FakeRequest& request) {
        if (request.path == "/version.txt")
            return FakeReply{200, QCoreApplication::applicationVersion().toUtf8()};
        return FakeReply{404, "not found"};
    });
    if (!download.start(QString(), QString(), options.value("download-port").toUShort()))
        QTextStream(stderr) << "could not listen on the download port\n";
    // A demo room server for each room of the demo lobby; room 3 asks for the password "888".
    for (int id = 1; id <= 6; ++id) {
        auto* room = new DemoRoom(id, id == 3 ? QStringLiteral("888") : QString(), &app);
        room->setAccounts(&accounts);
        if (!room->start())
            QTextStream(stderr) << "could not listen for demo room " << id << "\n";
    }
    // The loudspeaker service and a live voice relay on one RTMP port: the demo records name
    // 127.0.0.1 for both, which means the default RTMP port.
    FakeRtmpServer rtmp;
    new FakeLoudspeakerService(&rtmp);
    DemoTalk::install(rtmp, accounts);  // the chat room and the guide channel
    if (!rtmp.listen(options.value("rtmp-port").toUShort()))
        QTextStream(stderr) << "could not listen on the RTMP port\n";
    QTextStream(stdout) << "web service: https://" << web.host() << "\nca: " << ca.caFile() << Qt::endl;
    return app.exec();
}
