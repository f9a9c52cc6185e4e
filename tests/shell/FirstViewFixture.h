#pragma once
// The first view in a phone-sized window, as the shell tests start it: the settings in a
// throw-away folder, and web and download hosts where nothing answers, so requests fail
// quietly. A test class derives from it, calls openWindow() in init() and closeWindow() in
// cleanup(), and starts the view when its own set-up is in place.

#include <memory>

#include <QTemporaryDir>
#include <QWidget>

#include "app/Alert.h"
#include "app/AppConfig.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "platform/Device.h"
#include "shell/main.h"

class FirstViewFixture : public QObject {
protected:
    void openWindow()
    {
        m_data = std::make_unique<QTemporaryDir>();
        AppConfig config;
        config.dataDir = m_data->path();
        config.webHost = "127.0.0.1:9";
        config.downloadHost = "127.0.0.1:9";
        AppConfig::setCurrent(config);
        Size::setClient(640, 960);
        m_window = std::make_unique<QWidget>();
        m_window->resize(640, 960);
        Alert::setHost(m_window.get());
    }
    // Makes the first view and lets it come up as at start-up: the sign-in screen signs out once.
    void startView()
    {
        m_view = new views::main(&m_device, m_window.get());
        m_view->setGeometry(m_window->rect());
        m_window->show();
        m_view->show();
        m_view->view1_creationCompleteHandler();
    }
    void closeWindow()
    {
        m_view = nullptr;
        m_window.reset();
        Alert::setHost(nullptr);
        Global::tearDown();
        GlobalObject::tearDown();
        Size::clear();
    }

    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QWidget> m_window;
    Device m_device;
    views::main* m_view = nullptr;
};
