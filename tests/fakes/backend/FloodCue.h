#pragma once

#include <QObject>

class QSocketNotifier;

// A line on standard input: the cue for a flood that must wait until the client is where the
// flood is measured (a page opened after the channel joined), not merely connected.
class FloodCue : public QObject {
    Q_OBJECT
public:
    explicit FloodCue(QObject* parent = nullptr);
    bool given() const { return m_given; }

signals:
    void cued();

private:
    void read();

    QSocketNotifier* m_input;
    bool m_given = false;
};
