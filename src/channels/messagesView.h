#pragma once

#include <QWidget>

class MyLabel;
class QPlainTextEdit;

// A read-only page of the side panel with a title line: the table shows a seat's speech record
// in it. It keeps nothing of its own beyond the title and text of the last `Show`.
class messagesView : public QWidget {
    Q_OBJECT
public:
    explicit messagesView(QWidget* parent = nullptr);

    // Both as plain text: markup that players typed into their speech is shown as written.
    // Neither the visibility nor the scroll position changes.
    void Show(const QString& title, const QString& text);

    MyLabel* txttile;
    QPlainTextEdit* messages;
};
