#include "DownloadsCase.h"

#include <QCoreApplication>
#include <QTimer>

#include "TableAvatars.h"
#include "TableInputs.h"
#include "app/AppConfig.h"
#include "app/GlobalObject.h"
#include "platform/UrlLoader.h"

namespace {

// As long as the slowest download of a table may take on a busy machine; a run that is not
// settled by then goes on with what it has, and its time shows it.
constexpr int SettleMs = 60000;

} // namespace

DownloadsCase::DownloadsCase()
    : RoomFramesCase(TableInputs::newPlayers)
{
    if (!m_ca.ok())
        qFatal("no test CA");
    m_host = std::make_unique<RemoteHost>(m_ca);
    m_host->serve(TableAvatars::ordinaryPng(), "image/png");
    AppConfig config = AppConfig::current();
    config.webHost = m_host->hostAndPort();
    config.extraCaFile = m_ca.caFile();
    AppConfig::setCurrent(config);
    GlobalObject::setWebHost(config.webHost);
    UrlLoader::setExtraCaFile(m_ca.caFile());
}

DownloadsCase::~DownloadsCase() = default;

void DownloadsCase::feed()
{
    RoomFramesCase::feed();
    if (m_calls) {
        // The lobby's call, as the request helper makes it.
        m_call = std::make_unique<UrlLoader>();
        m_call->load(QStringLiteral("https://%1/Service/Service.aspx?api_key=K&method=GetLobby").arg(m_host->hostAndPort()));
    }
    bool late = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&late] { late = true; });
    watchdog.start(SettleMs);
    while (!TableAvatars::seatsSettled(room()) && !late)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

bool DownloadsCase::addMarker()
{
    m_calls = true;
    return true;
}

std::optional<HostileCase::Clock::time_point> DownloadsCase::markerHandled() const
{
    return m_host->lastCall();
}
