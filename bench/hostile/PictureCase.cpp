/*
 * Gives each box a label and a decoder of its own, both owned through the window. feed() starts
 * one decode per box and turns the event loop until m_handedBack reaches the number of boxes, then
 * paints. reset() has to run between feeds: a count left from the last run would end the wait at
 * once.
 */
#include "PictureCase.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QLabel>

namespace {

constexpr int QtDefaultAllocationLimitMB = 256;

} // namespace

PictureCase::PictureCase(Build build, Path path)
    : m_build(std::move(build))
    , m_path(path)
{
    m_window.resize(640, 960);
    for (int i = 0; i < m_path.boxes; ++i) {
        auto* box = new QLabel(&m_window);
        // Five boxes to a row: box 7 lies in column 2 of row 1, at (240, 130).
        box->setGeometry((i % 5) * 120, (i / 5) * 130, m_path.shown.width(), m_path.shown.height());
        box->setScaledContents(true);
        auto* decoder = new PictureDecoder(m_path.limits, box);
        QObject::connect(decoder, &PictureDecoder::decoded, box, [this, box](const QImage& picture) {
            if (!picture.isNull())
                box->setPixmap(QPixmap::fromImage(picture));
            // A picture that failed to decode counts too; otherwise feed() would wait for it
            // without end.
            ++m_handedBack;
        });
        m_boxes << box;
        m_decoders.push_back(decoder);
    }
    m_window.show();
}

qsizetype PictureCase::build(qsizetype bytes)
{
    m_picture = m_build(bytes);
    return m_picture.size();
}

void PictureCase::feed()
{
    for (PictureDecoder* decoder : m_decoders)
        decoder->decode(m_picture, m_path.shown, m_path.fit);
    while (m_handedBack < m_path.boxes)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    m_window.repaint();
}

void PictureCase::reset()
{
    for (QLabel* box : m_boxes)
        box->clear();
    m_handedBack = 0;
}

bool PictureCase::bare()
{
    // The client's decoders lower the readers' allocation limit for the whole program; the bare
    // decode reads with Qt's own, once for every box, as a bare program would show the picture.
    const int clientLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(QtDefaultAllocationLimitMB);
    bool decoded = true;
    for (int i = 0; i < m_path.boxes; ++i) {
        QBuffer buffer(&m_picture);
        buffer.open(QIODevice::ReadOnly);
        // The read stands left of &&, so the remaining boxes are still decoded after one fails.
        decoded = !QImageReader(&buffer).read().isNull() && decoded;
    }
    QImageReader::setAllocationLimit(clientLimit);
    return decoded;
}
