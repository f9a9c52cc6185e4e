/*
 * Lays out a length-limited text area beside a column with a send and a clear button. Sending
 * emits the text and a close request; the text lives only in the widget, so it lasts as long as
 * the widget does.
 */
#include "seats/jishiben.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/Size.h"
#include "skins/SkinButton.h"

jishiben::jishiben(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("jishiben"));
    resize(400, 300);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    txtJSB = new LimitedTextArea(MaxChars, this);
    txtJSB->setObjectName(QStringLiteral("txtJSB"));
    txtJSB->setStyleSheet(QStringLiteral("QPlainTextEdit{color:#000000; background:#ffffff; font-size:%1px;}")
                              .arg(Size::GetWidth(26)));
    row->addWidget(txtJSB, 1);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, Size::GetHeight(60), 0, 0);
    column->setSpacing(60);
    column->setAlignment(Qt::AlignCenter);
    btnSend = new SkinButton(QStringLiteral("MainButton"), QStringLiteral("发公频"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    auto* clear = new SkinButton(QStringLiteral("MainButton"), QStringLiteral("清空"), this);
    // Both buttons belong to this widget, but only the send button is kept as a member; the clear
    // button is reached through its signal alone.
    for (SkinButton* b : {btnSend, clear}) {
        b->setFixedSize(Size::GetHeight(80), Size::GetWidth(59));
        column->addWidget(b, 0, Qt::AlignHCenter);
    }
    row->addLayout(column);

    connect(btnSend, &SkinButton::clicked, this, &jishiben::btnSend_clickHandler);
    connect(clear, &SkinButton::clicked, this, &jishiben::btnClear_clickHandler);
}

void jishiben::btnSend_clickHandler()
{
    // The text goes out as typed, even when empty, and before the close request, so receivers have
    // it before the panel starts to close.
    emit SendJSBToPublic(txtJSB->toPlainText());
    emit closePanelRequested();
}

void jishiben::btnClear_clickHandler() { txtJSB->clear(); }
