/*
 * Builds the message-box functions on four slots, one for each kind of box, so a box of one kind
 * does not displace a box of another. The returned functions share ownership of their slots, which
 * live as long as a copy of those functions does. An answer travels from the slot's event through
 * a small adapter to the caller's callback.
 */
#include "room/RoomPrompts.h"

#include <memory>

#include "app/Alert.h"
#include "app/AlertSlot.h"

RoomPrompts RoomPrompts::standard()
{
    // The notice and the yes/no question open as the player panel's do (Global::alert and a
    // yes/no Alert::show), each in a slot of its own.
    const auto notices = std::make_shared<AlertSlot>();
    const auto plain = std::make_shared<AlertSlot>();
    const auto questions = std::make_shared<AlertSlot>();
    const auto threeWay = std::make_shared<AlertSlot>();
    RoomPrompts prompts;
    prompts.alert = [notices](const QString& message) { notices->notify(message, QStringLiteral("系统提示")); };
    prompts.show = [plain](const QString& message) { plain->notify(message, QString()); };
    prompts.ask = [questions](const QString& message, const QString& title, std::function<void(bool)> answered) {
        questions->ask(message, title, Alert::alertYesOrNo, [answered](const AlertEvent& event) {
            // A question may be asked with an empty callback; its answer is then dropped.
            if (answered)
                answered(event.type == Alert::YES);
        });
    };
    prompts.askYesNoCancel = [threeWay](const QString& message, const QString& title,
                                        std::function<void(const QString&)> answered) {
        threeWay->ask(message, title, Alert::alertYesOrNoOrCancel, [answered](const AlertEvent& event) {
            if (answered)
                answered(event.type);
        });
    };
    // Holds the same two slots as the question functions above, so it reaches the boxes they
    // opened.
    prompts.closeQuestions = [questions, threeWay] {
        questions->close();
        threeWay->close();
    };
    return prompts;
}
