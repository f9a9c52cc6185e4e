#include "channels/chat.h"

chat::chat(QWidget* parent)
    : SubPanel(QStringLiteral("公共聊天室"), parent)
{
}
