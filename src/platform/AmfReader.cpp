/*
 * Holds the state both AMF readers work on: the cursor, the first error, two running totals and
 * the table of values that can be referred to. read starts at depth 0, and the helpers here call
 * the derived readValue again for nested items. Once fail has run, the cursor is stopped and
 * callers only pass the failure up.
 */
#include "platform/AmfReader.h"

#include "platform/ByteCursor.h"

std::optional<AmfValue> AmfReader::read()
{
    return readValue(0);
}

std::optional<quint8> AmfReader::readMarker(int depth)
{
    // Depth 64 is still read and 65 fails. Both limits are tested before the marker byte is taken.
    if (depth > MaxDepth)
        return fail(QStringLiteral("values nested too deeply"));
    if (!spend(1))
        return std::nullopt;
    const quint8 marker = m_in.u8();
    if (m_in.failed())
        return fail(QStringLiteral("truncated value"));
    return marker;
}

std::nullopt_t AmfReader::fail(const QString& why)
{
    if (m_error.isEmpty())
        m_error = why;
    m_in.fail();
    return std::nullopt;
}

bool AmfReader::spend(qsizetype weight, qsizetype text)
{
    m_weight += weight;
    m_text += text;
    if (m_weight > MaxWeight)
        fail(QStringLiteral("value too large"));
    else if (m_text > MaxText)
        fail(QStringLiteral("text too long"));
    else
        return true;
    return false;
}

std::optional<AmfValue> AmfReader::readNumber()
{
    const double n = m_in.f64();
    if (m_in.failed())
        return fail(QStringLiteral("truncated number"));
    return AmfValue::number(n);
}

std::optional<AmfValue> AmfReader::referenced(quint32 index, const QString& outOfRange)
{
    if (index >= m_objects.size())
        return fail(outOfRange);
    if (!spend(m_objects[index].weight(), m_objects[index].textSize()))
        return std::nullopt;
    return m_objects[index];
}

AmfValue AmfReader::remember(const AmfValue& value)
{
    m_objects.push_back(value);
    return value;
}

std::optional<AmfValue> AmfReader::readContainer(AmfValue container, const std::function<bool(AmfValue&)>& fill)
{
    // The position is kept instead of a reference, because reading members may grow m_objects and
    // move its elements. The slot is written again after filling, so later references find the
    // members.
    const size_t slot = m_objects.size();
    m_objects.push_back(container);
    if (!fill(container))
        return std::nullopt;
    m_objects[slot] = container;
    return container;
}

bool AmfReader::readItems(AmfValue& array, quint32 count, int depth)
{
    for (quint32 i = 0; i < count; ++i) {
        auto value = readValue(depth + 1);
        if (!value)
            return false;
        array.append(*value);
    }
    return true;
}
