/*
 * Gives a lobby test the surroundings it needs: a fake web service with its own certificate,
 * configuration, sign-in values and a window, plus a first view that notes what is asked of it.
 * The constructor starts the service before the configuration and GlobalObject take its host. The
 * destructor undoes the process-wide settings, so two LobbyBackends must not overlap. Tests then
 * read the outcome from the window's message boxes and from the service's request lines.
 */
#include "LobbyFixture.h"

#include <QtTest>

#include "DemoRoom.h"
#include "app/Alert.h"
#include "app/AlertShow.h"
#include "app/AppConfig.h"
#include "app/AppStyle.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "app/User.h"
#include "lobby/mianban.h"
#include "platform/Browser.h"
#include "platform/UrlLoader.h"

LobbyFirstView::LobbyFirstView(QWidget* window)
    : roomScreen(new QWidget(window))
{
    // A child left unhidden would appear together with the window. The window owns this screen.
    roomScreen->hide();
}

mianban* LobbyFirstView::addSystemPanel(QWidget& window)
{
    auto* systemPanel = new mianban(this, &window);
    systemPanel->setGeometry(0, 0, 640, 960);
    systemPanel->hide();
    panel = systemPanel;
    return systemPanel;
}

void LobbyFirstView::showRoom(const std::shared_ptr<RoomRecord>& r)
{
    calls << "showRoom";
    room = r;
    roomScreen->show();
}

TestCa& LobbyBackends::sharedCa()
{
    // Made at the first call and kept until the program ends, so the `ca` reference of a later
    // fixture stays valid.
    static TestCa ca;
    return ca;
}

LobbyBackends::LobbyBackends()
    : ca(sharedCa())
    , lobby(DemoRoom::freeNumbers(DemoLobby::roomCount), QStringLiteral("127.0.0.1:9"))
{
    if (lobby.roomNumber(1) <= 0)
        qFatal("found no free ports for the demo rooms");
    Size::setClient(640, 960);
    // The demo lobby is in place before the service starts to listen.
    lobby.install(web);
    if (!ca.ok() || !web.start(ca.certFile(), ca.keyFile()))
        qFatal("could not start the fake web service");
    AppConfig config;
    config.webHost = web.host();
    config.extraCaFile = ca.caFile();
    config.dataDir = data.path();
    AppConfig::setCurrent(config);
    AppStyle::install(&window);
    // Pages of the web host are fetched outside the web-service client too.
    UrlLoader::setExtraCaFile(ca.caFile());
    window.resize(640, 960);
    // A known solid colour behind the screens lets a test tell from a pixel that nothing was
    // painted there.
    window.setAutoFillBackground(true);
    QPalette background = window.palette();
    background.setColor(QPalette::Window, QColor(0x10, 0x18, 0x20));
    window.setPalette(background);
    Alert::setHost(&window);
    Browser::setOpener([this](const QString& url) { opened << url; });
    GlobalObject::setUserKey(QStringLiteral("DEMOKEY0001"));
    GlobalObject::setWebHost(web.host());
    GlobalObject::LoginUser()->setRunaway(QStringLiteral("1650")); // level 7
    GlobalObject::LoginUser()->setUserLevel(QStringLiteral("0"));
    GlobalObject::setCTK(QStringLiteral("未购买"));
}

LobbyBackends::~LobbyBackends()
{
    // findChildren() returns a list of its own, so boxes can be deleted while it is walked.
    for (AlertShow* box : window.findChildren<AlertShow*>())
        delete box;
    // The opener captures `this` and the alert host is a member, so both go before the members do.
    Browser::setOpener(nullptr);
    UrlLoader::setExtraCaFile(QString());
    Alert::setHost(nullptr);
    Global::tearDown();
    GlobalObject::tearDown();
    Size::clear();
}

QStringList LobbyBackends::openAlerts() const
{
    QStringList texts;
    for (AlertShow* box : window.findChildren<AlertShow*>())
        if (box->isOpen())
            texts << box->title() + "|" + box->message();
    return texts;
}

AlertShow* LobbyBackends::lastAlert() const
{
    const QList<AlertShow*> boxes = window.findChildren<AlertShow*>();
    // Searched from the end, where children created or raised last stand.
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
        if ((*it)->isOpen())
            return *it;
    return nullptr;
}

QList<QByteArray> LobbyBackends::requests(const QByteArray& method) const
{
    QList<QByteArray> lines;
    // Both ampersands bound the name: ClientRoom.Get would not match
    // ClientRoom.GetRoomsByVersion2016.
    for (const QByteArray& line : web.requestLines())
        if (line.contains("&method=" + method + "&"))
            lines << line;
    return lines;
}

QList<QByteArray> LobbyBackends::requestsBeforeMarker(const QByteArray& method, CallerLine caller)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : web.requestsBeforeMarker(caller))
        if (line.contains("&method=" + method + "&"))
            lines << line;
    return lines;
}

void LobbyBackends::tap(QWidget* widget)
{
    const QPoint middle = widget->rect().center();
    QTest::mousePress(widget, Qt::LeftButton, {}, middle);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, middle);
}
