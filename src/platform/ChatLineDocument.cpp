#include "platform/ChatLineDocument.h"

#include <QImage>

ChatLineDocument::ChatLineDocument(QObject* parent)
    : QTextDocument(parent)
{
    setUndoRedoEnabled(false);
}

QVariant ChatLineDocument::loadResource(int type, const QUrl&)
{
    ++m_refused;
    if (type == QTextDocument::ImageResource) {
        // With no image at all Qt would read the named file itself.
        QImage nothing(1, 1, QImage::Format_ARGB32);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    return QString();
}
