#include "LocalBackend.h"

#include <QCoreApplication>

#include "DemoGifts.h"
#include "DemoLobby.h"
#include "DemoMoonCards.h"
#include "DemoProfile.h"
#include "DemoRoom.h"
#include "DemoSignIn.h"
#include "DemoTalk.h"
#include "FakeLoudspeakerService.h"

LocalBackend::LocalBackend(const QString& dataDir, QObject* parent)
    : QObject(parent)
    , m_ca(dataDir)
{
}

LocalBackend::~LocalBackend() = default;

LocalBackend::Ports LocalBackend::Ports::anyFree()
{
    return {.web = 0, .download = 0, .rtmp = 0, .firstRoom = DemoRoom::freeNumbers(DemoLobby::roomCount)};
}

DemoRoom* LocalBackend::room(int place) const
{
    return place >= 1 && place <= int(m_rooms.size()) ? m_rooms[place - 1].get() : nullptr;
}

bool LocalBackend::start(const Ports& ports)
{
    m_problems.clear();
    if (!m_ca.ok()) {
        m_problems << QStringLiteral("could not make the test CA (is openssl installed?)");
        return false;
    }
    // The RTMP port first: the sign-in and the rooms send the client to the port it got.
    if (!m_rtmp.listen(ports.rtmp))
        m_problems << QStringLiteral("could not listen on the RTMP port %1").arg(ports.rtmp);
    const QString rtmpHost = QStringLiteral("127.0.0.1:%1").arg(m_rtmp.port() ? m_rtmp.port() : ports.rtmp);
    new FakeLoudspeakerService(&m_rtmp);
    DemoTalk::install(m_rtmp, m_accounts); // the chat room and the guide channel

    const DemoLobby lobby(ports.firstRoom, rtmpHost);
    lobby.install(m_web);
    DemoMoonCards::install(m_web);
    DemoGifts::install(m_web);
    DemoRegistration::install(m_web, m_accounts);
    DemoSignIn::install(m_web, m_accounts, rtmpHost);
    DemoProfile::install(m_web, m_accounts, lobby);
    m_shop.install(m_web); // after sign-in: it shows its purses in the user's refresh
    // As web hosts do: a connection stays open for the client's next request.
    m_web.server().setKeepAlive(true);
    if (!m_web.start(m_ca.certFile(), m_ca.keyFile(), ports.web)) {
        m_problems << QStringLiteral("could not listen on the web-service port %1: %2")
                          .arg(ports.web)
                          .arg(m_web.server().errorString());
        return false;
    }
    // The download host: the version file names the client's own version, so no prompt.
    m_download.setHandler([](const FakeRequest& request) {
        if (request.path == "/version.txt")
            return FakeReply{200, QCoreApplication::applicationVersion().toUtf8()};
        return FakeReply{404, "not found"};
    });
    if (!m_download.start(QString(), QString(), ports.download))
        m_problems << QStringLiteral("could not listen on the download port %1: %2")
                          .arg(ports.download)
                          .arg(m_download.errorString());
    for (int place = 1; place <= DemoLobby::roomCount; ++place) {
        auto room = std::make_unique<DemoRoom>(lobby.roomNumber(place), place == 3 ? QStringLiteral("888") : QString());
        room->setAccounts(&m_accounts);
        if (!room->start())
            m_problems << room->startError();
        m_rooms.push_back(std::move(room));
    }
    return true;
}
