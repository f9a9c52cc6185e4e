#pragma once

#include <QWidget>

#include "platform/ShownText.h"
#include "skins/LimitedTextArea.h"

class SkinButton;

// The notebook of the side panel: private notes typed at the table, posted to the public
// channel in one go when the player asks, emptied only by its own clear button. Nothing is
// stored and nothing leaves the phone before the send button is tapped.
class jishiben : public QWidget {
    Q_OBJECT
public:
    // The notes go out as one chat line, and no line shows more than this.
    static constexpr int MaxChars = ShownText::MaxUnits;

    explicit jishiben(QWidget* parent = nullptr);

    LimitedTextArea* txtJSB;
    SkinButton* btnSend;

    // Hands the whole text to the table, then asks for the side panel to close; the notes stay.
    void btnSend_clickHandler();
    void btnClear_clickHandler();

signals:
    // The room screen posts the notes in the public channel when chatting there is allowed.
    void SendJSBToPublic(const QString& text);
    void closePanelRequested();
};
