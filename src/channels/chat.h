#pragma once

#include "channels/TalkPage.h"

class ChatServerClass;
class SkinRadioButton;

// The chat room page of the system panel: the public room and the guild room on two tabs, over
// the page's own chat client, connected when shown and kept until the account signs out.
class chat : public TalkPage {
    Q_OBJECT
public:
    explicit chat(QWidget* parent = nullptr);

    ChatServerClass* zdserver() const { return m_zdserver; }
    SkinRadioButton* rbgg() const { return m_rbgg; }
    SkinRadioButton* rbgh() const { return m_rbgh; }

    void InGG();
    void InGH();

protected:
    QString lineFor(const QVariantMap& line) const override;

private:
    void onShown();

    ChatServerClass* m_zdserver;
    SkinRadioButton* m_rbgg;
    SkinRadioButton* m_rbgh;
};
