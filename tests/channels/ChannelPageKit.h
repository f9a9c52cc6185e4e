#pragma once

#include <memory>

#include <QLineEdit>
#include <QtTest>

#include "AppTestKit.h"
#include "FakeRtmpServer.h"
#include "FakeTalkService.h"
#include "app/AppConfig.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "app/User.h"
#include "channels/ChannelLog.h"
#include "platform/ManualClock.h"

// One channel page against the fake chat, guide and loudspeaker services on one RTMP port, on
// the phone's screen, with a signed-in user and the injected clock.
struct ChannelPageKit {
    ChannelPageKit()
    {
        AppTestKit::useDataDir(data.path());
        AppTestKit::usePhoneLook();
        GlobalObject::tearDown();
        server = std::make_unique<FakeRtmpServer>();
        talk = new FakeTalkService(server.get());
        if (!server->listen())
            qFatal("the fake RTMP service could not listen");
        const QString host = QString("127.0.0.1:%1").arg(server->port());
        GlobalObject::setChatServer(host);
        GlobalObject::setZhiDaoServer(host);
        GlobalObject::setDaLaBaServer(host);
        signIn("UK-1", "小明", 0);
        window.resize(640, 960);
        window.setStyleSheet("background: #182028;");
    }
    ~ChannelPageKit()
    {
        server.reset();
        GlobalObject::tearDown();
        Global::tearDown();
        Size::clear();
    }

    void signIn(const QString& key, const QString& nick, int zdy)
    {
        GlobalObject::setUserKey(key);
        GlobalObject::setIP("10.0.0.7");
        GlobalObject::LoginUser()->setID(42);
        GlobalObject::LoginUser()->setNickName(nick);
        GlobalObject::LoginUser()->setZDY(zdy);
    }

    const FakeRtmpServer::Session* last() const { return server->session(server->lastSession()); }
    // The calls of the last session with this name.
    QList<FakeRtmpServer::Call> calls(const QString& name) const
    {
        QList<FakeRtmpServer::Call> found;
        if (const auto* s = last())
            for (const auto& call : s->calls)
                if (call.name == name)
                    found << call;
        return found;
    }

    // A chat or guide page on the test window, its client's alerts recorded.
    template <class Page>
    Page* makeTalkPage()
    {
        auto* page = new Page(&window);
        page->setGeometry(0, 0, 600, 900);
        page->zdserver()->setAlert([this](const QString& m) { alerts << m; });
        window.show();
        return page;
    }
    // Types a line and releases Enter, as the player does.
    static void type(QLineEdit* input, const QString& text)
    {
        input->setText(text);
        QTest::keyClick(input, Qt::Key_Return);
    }

    QTemporaryDir data;
    ManualClock clock;
    std::unique_ptr<FakeRtmpServer> server;
    FakeTalkService* talk = nullptr;
    QWidget window;
    QStringList alerts;
};
