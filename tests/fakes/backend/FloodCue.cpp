#include "FloodCue.h"

#include <unistd.h>

#include <QSocketNotifier>

FloodCue::FloodCue(QObject* parent)
    : QObject(parent)
    , m_input(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
{
    connect(m_input, &QSocketNotifier::activated, this, &FloodCue::read);
}

void FloodCue::read()
{
    char bytes[256];
    const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
    // The end of the input, or a line: either way the flood may go, once.
    m_input->setEnabled(false);
    if (got >= 0 && !m_given) {
        m_given = true;
        emit cued();
    }
}
