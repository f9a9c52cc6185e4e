#include "room/RoomPrompts.h"

#include "app/Alert.h"
#include "app/Global.h"

RoomPrompts RoomPrompts::standard()
{
    RoomPrompts prompts;
    prompts.alert = [](const QString& message) { Global::alert(message); };
    prompts.show = [](const QString& message) { Alert::show(message); };
    prompts.ask = [](const QString& message, const QString& title, std::function<void(bool)> answered) {
        Alert::show(message, title, Alert::alertYesOrNo, nullptr, [answered](const AlertEvent& event) {
            if (answered)
                answered(event.type == Alert::YES);
        });
    };
    prompts.askYesNoCancel = [](const QString& message, const QString& title,
                                std::function<void(const QString&)> answered) {
        Alert::show(message, title, Alert::alertYesOrNoOrCancel, nullptr, [answered](const AlertEvent& event) {
            if (answered)
                answered(event.type);
        });
    };
    return prompts;
}
