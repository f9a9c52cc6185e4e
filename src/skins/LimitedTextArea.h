#pragma once

#include <QPlainTextEdit>

// An editable text area that holds at most `maxChars` characters: what is typed, dropped or
// pasted past them is left out. A paste is cut before it reaches the text, so a megabyte from the
// clipboard is never laid out, not even once.
class LimitedTextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    LimitedTextArea(int maxChars, QWidget* parent);

    int maxChars() const { return m_maxChars; }

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    qsizetype length() const;
    // Typing and input methods add a little at a time: the end past the limit goes.
    void keepWithinLimit();

    int m_maxChars;
};
