/*
 * Fills the panel's two prompt callbacks with the application's own boxes, passing on a question's
 * answer as a plain yes or no.
 */
#include "seats/PanelPrompts.h"

#include "app/Alert.h"
#include "app/Global.h"

PanelPrompts PanelPrompts::standard()
{
    PanelPrompts prompts;
    prompts.alert = [](const QString& message) { Global::alert(message); };
    prompts.ask = [](const QString& message, const QString& title, std::function<void(bool)> answered) {
        Alert::show(message, title, Alert::alertYesOrNo, nullptr, [answered](const AlertEvent& event) {
            // A caller may pass no callback.
            if (answered)
                answered(event.type == Alert::YES);
        });
    };
    return prompts;
}
