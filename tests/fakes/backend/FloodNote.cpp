/*
 * Ends each line with Qt::endl, which flushes, so a reading script gets it at once.
 */
#include "FloodNote.h"

#include <QDateTime>
#include <QTextStream>

namespace FloodNote {

void write(const QString& kind, const QString& what)
{
    QTextStream(stdout) << "flood " << kind << ' ' << what << " at " << QDateTime::currentMSecsSinceEpoch()
                        << Qt::endl;
}

} // namespace FloodNote
