#pragma once

#include <QTextDocument>

// One rich line of a log (the table's or a channel's). It renders the markup the server composes
// for its notices (colours, bold) but never fetches what the markup names: pictures get a
// transparent pixel and style sheets nothing, so no file or address is ever read.
class ChatLineDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit ChatLineDocument(QObject* parent = nullptr);

    // How many resources the markup asked for (and did not get).
    int refusedResources() const { return m_refused; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    int m_refused = 0;
};
