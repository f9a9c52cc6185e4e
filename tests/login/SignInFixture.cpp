#include "SignInFixture.h"

#include <QCoreApplication>

#include "app/Alert.h"
#include "app/AlertShow.h"
#include "app/AppConfig.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "platform/Browser.h"

RecordingFirstView::RecordingFirstView(QWidget* window)
    : home(new QWidget(window))
    , registration(new QWidget(window))
    , roomScreen(new QWidget(window))
    , panel(new QWidget(window))
{
    for (QWidget* w : {home, registration, roomScreen, panel})
        w->hide();
}

void RecordingFirstView::showRoom(const std::shared_ptr<RoomRecord>& r)
{
    calls << "showRoom";
    room = r;
    roomScreen->show();
}

SignInBackends::SignInBackends()
{
    Size::setClient(640, 960);
    QCoreApplication::setApplicationVersion("1.0.0");
    download.setHandler([this](const FakeRequest& r) {
        return r.path == "/version.txt" ? FakeReply{200, version} : FakeReply{404, ""};
    });
    if (!ca.ok() || !web.start(ca.certFile(), ca.keyFile()) || !download.start())
        qFatal("could not start the fake backends");
    AppConfig config;
    config.webHost = web.host();
    config.downloadHost = download.hostAndPort();
    config.extraCaFile = ca.caFile();
    config.dataDir = data.path();
    AppConfig::setCurrent(config);
    window.resize(640, 960);
    Alert::setHost(&window);
    Browser::setOpener([this](const QString& url) { opened << url; });
}

SignInBackends::~SignInBackends()
{
    Browser::setOpener(nullptr);
    Alert::setHost(nullptr);
    Global::tearDown();
    GlobalObject::tearDown();
    Size::clear();
}

QStringList SignInBackends::openAlerts() const
{
    QStringList texts;
    for (AlertShow* box : window.findChildren<AlertShow*>())
        if (box->isOpen())
            texts << box->title() + "|" + box->message();
    return texts;
}

AlertShow* SignInBackends::lastAlert() const
{
    const QList<AlertShow*> boxes = window.findChildren<AlertShow*>();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
        if ((*it)->isOpen())
            return *it;
    return nullptr;
}
