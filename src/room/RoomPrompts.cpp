#include "room/RoomPrompts.h"

#include "app/Alert.h"
#include "seats/PanelPrompts.h"

RoomPrompts RoomPrompts::standard()
{
    // The notice and the yes/no question open as the player panel's do.
    const PanelPrompts panel = PanelPrompts::standard();
    RoomPrompts prompts;
    prompts.alert = panel.alert;
    prompts.show = [](const QString& message) { Alert::show(message); };
    prompts.ask = panel.ask;
    prompts.askYesNoCancel = [](const QString& message, const QString& title,
                                std::function<void(const QString&)> answered) {
        Alert::show(message, title, Alert::alertYesOrNoOrCancel, nullptr, [answered](const AlertEvent& event) {
            if (answered)
                answered(event.type);
        });
    };
    return prompts;
}
