// The program's entry: reads the configuration, then starts the application window.
#include <QApplication>
#include <QTextStream>

#include "app/AppConfig.h"
#include "app/GlobalObject.h"
#include "app/shell/quorvel.h"
#include "channels/DaLaBaServerClass.h"
#include "platform/Device.h"
#include "platform/SharedObject.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt builds its standard settings and data paths from these names, so they are set before the
    // configuration is looked up.
    QApplication::setOrganizationName(QStringLiteral("quorvel"));
    QApplication::setApplicationName(QStringLiteral("quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));

    QStringList errors;
    // mid(1) drops the program's own path; errors are printed but do not stop the start.
    const AppConfig config = AppConfig::load(AppConfig::defaultConfigFile(), app.arguments().mid(1), &errors);
    for (const QString& error : errors)
        QTextStream(stderr) << error << '\n';
    AppConfig::setCurrent(config);
    if (!config.dataDir.isEmpty())
        SharedObject::setDefaultFolder(config.dataDir);
    GlobalObject::setLoudspeakerFactory([](QObject* parent) { return new DaLaBaServerClass(parent); });

    // Declared before the window, which gets its address, so it is destroyed after the window.
    Device device;
    quorvel window(&device);
    window.setFixedSize(config.windowSize);
    window.show();
    window.start();
    // The queued call waits for the event loop, so the exit works even when `started` is emitted
    // inside start(), before exec() runs.
    if (qEnvironmentVariableIsSet("QUORVEL_QUIT_AFTER_START"))
        QObject::connect(&window, &quorvel::started, &app, [&device] { device.exit(0); }, Qt::QueuedConnection);
    return app.exec();
}
