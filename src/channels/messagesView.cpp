#include "channels/messagesView.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/MyLabel.h"
#include "app/Size.h"
#include "platform/ShownText.h"

messagesView::messagesView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("commessageview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Size::GetHeight(20));
    txttile = new MyLabel(this);
    txttile->setObjectName(QStringLiteral("txttile"));
    txttile->setColor(0xFFFFFF);
    txttile->setFontSize(Size::GetHeight(24));
    // Titles differ in length from seat to seat: the label takes the page's width, not its first text's.
    txttile->setMinimumWidth(Size::GetWidth(400));
    column->addWidget(txttile);
    messages = new QPlainTextEdit(this);
    messages->setObjectName(QStringLiteral("messages"));
    messages->setReadOnly(true);
    // Neither editable nor selectable: the record is only read.
    messages->setTextInteractionFlags(Qt::NoTextInteraction);
    messages->setFocusPolicy(Qt::NoFocus);
    messages->setContextMenuPolicy(Qt::NoContextMenu);
    messages->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    messages->setStyleSheet(QStringLiteral("QPlainTextEdit{color:#000000; background:#f4f4f4; font-size:%1px;}")
                                .arg(Size::GetWidth(26)));
    column->addWidget(messages, 1);
}

void messagesView::Show(const QString& title, const QString& text)
{
    txttile->setText(title);
    // A new text would scroll back to the top; the place the player had reached stays.
    const int scroll = messages->verticalScrollBar()->value();
    // What players said, line by line as it is laid out: each line cut to what a screen shows.
    messages->setPlainText(ShownText::plainLines(text));
    messages->verticalScrollBar()->setValue(scroll);
}
