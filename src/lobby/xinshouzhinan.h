#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

class QTextEdit;
class SkinButton;

// The newcomer guide of the system panel: thirteen topic buttons in four rows over a read-only
// text area that shows the help page of the chosen topic, fetched from the web host. Pages are
// shown as rich text that loads nothing and follows nothing: no picture, style sheet or link of
// a page reaches the network or the disk; its text is laid out as HelpPage writes it. The front
// page is fetched at the first opening only.
class xinshouzhinan : public QWidget {
    Q_OBJECT
public:
    struct Topic {
        const char* button;
        const char* label;
        const char* key;
    };
    static const QList<Topic>& topics();
    // "https://" + web host + "/game/help/" + key + ".html".
    static QString helpUrl(const QString& key);

    explicit xinshouzhinan(QWidget* parent = nullptr);

    void Show();
    void LoadHelp(const QString& url);
    void LoadHtml(const QString& url);
    void LoadHtmlComplete(const QString& body);
    void Close();

    bool hadload() const { return m_hadload; }
    QTextEdit* txthtml() const { return m_txthtml; }
    SkinButton* button(const QString& id) const { return m_buttons.value(id); }

private:
    bool m_hadload = false;
    QTextEdit* m_txthtml;
    QHash<QString, SkinButton*> m_buttons;
};
