// The program's entry: reads the configuration, then starts the application window.
#include <QApplication>
#include <QTextStream>

#include "app/Alert.h"
#include "app/AlertShow.h"
#include "app/AppConfig.h"
#include "app/FirstView.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "shell/quorvel.h"
#include "channels/DaLaBaServerClass.h"
#include "platform/Device.h"
#include "platform/SharedObject.h"
#include "room/RoomRecord.h"
#include "seats/GameAudio.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("quorvel"));
    QApplication::setApplicationName(QStringLiteral("quorvel"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));

    QStringList errors;
    // mid(1) drops the program's own name from the arguments. Problems found while loading are
    // printed below and do not stop the start.
    const AppConfig config = AppConfig::load(AppConfig::defaultConfigFile(), app.arguments().mid(1), &errors);
    for (const QString& error : errors)
        QTextStream(stderr) << error << '\n';
    AppConfig::setCurrent(config);
    if (!config.dataDir.isEmpty())
        SharedObject::setDefaultFolder(config.dataDir);
    // Only registers how to build the loudspeaker channel. The hooks are its way to the current
    // room, the room screen and the message boxes.
    GlobalObject::setLoudspeakerFactory([](QObject* parent) {
        auto* dlb = new DaLaBaServerClass(parent);
        DaLaBaServerClass::Hooks hooks;
        hooks.currentRoom = []() -> std::optional<QJsonObject> {
            if (const std::shared_ptr<RoomRecord> room = GlobalObject::CurrentRoom())
                return room->columns();
            return std::nullopt;
        };
        // The raw pointer is captured by a hook handed to that same object. A request to enter a
        // room is dropped while no client is set.
        hooks.enterRoom = [dlb](const QJsonObject& columns) {
            if (dlb->client)
                dlb->client->showRoom(std::make_shared<RoomRecord>(columns));
        };
        hooks.alert = &Global::alert;
        hooks.notice = [](const QString& message) { Alert::show(message, QString(), QString(), nullptr, {}, true); };
        // The answer is true for YES alone; any other event type counts as a refusal.
        hooks.ask = [](const QString& message, const QString& title, std::function<void(bool)> answer) -> QObject* {
            return Alert::show(message, title, Alert::alertYesOrNo, nullptr,
                        [answer](const AlertEvent& event) { answer(event.type == Alert::YES); }, true);
        };
        dlb->setHooks(hooks);
        return dlb;
    });

    GameAudio::setAlert(&Global::alert);

    // Declared before the window, which keeps a pointer to it, so it is destroyed after the
    // window.
    Device device;
    quorvel window(&device);
    // The size must be set before start(), whose later init feeds the window's width and height to
    // the design grid.
    window.setFixedSize(config.windowSize);
    window.show();
    window.start();
    // start() only schedules the work, so connecting after it still catches the signal, which is
    // emitted once the event loop runs.
    if (qEnvironmentVariableIsSet("QUORVEL_QUIT_AFTER_START"))
        QObject::connect(&window, &quorvel::started, &app, [&device] { device.exit(0); }, Qt::QueuedConnection);
    return app.exec();
}
