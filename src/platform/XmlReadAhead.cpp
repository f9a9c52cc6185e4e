#include "platform/XmlReadAhead.h"

namespace {

using Refusal = XmlDocument::Refusal;

// The reading offered to the parses of this thread.
thread_local const XmlReadAhead* offered = nullptr;

std::optional<XmlDocument> refused(Refusal why, Refusal* refusal)
{
    if (refusal)
        *refusal = why;
    return std::nullopt;
}

} // namespace

XmlReadAhead::XmlReadAhead(QString text)
    : m_text(std::move(text))
{
    if (m_text.size() > XmlDocument::DefaultMaxChars)
        return;
    m_reading = XmlDocument::read(m_text, XmlDocument::Limits());
    const std::vector<XmlDocument::Node>& nodes = m_reading.data->nodes;
    m_depths.reserve(nodes.size());
    for (const XmlDocument::Node& node : nodes)
        m_depths.push_back(node.parent < 0 ? 0 : m_depths[size_t(node.parent)] + 1);
}

XmlReadAhead::Offer::Offer(const XmlReadAhead& ahead)
    : m_previous(offered)
{
    offered = &ahead;
}

XmlReadAhead::Offer::~Offer()
{
    offered = m_previous;
}

const XmlReadAhead* XmlReadAhead::offeredFor(const QString& text, const XmlDocument::Limits& limits)
{
    // Read ahead with the default depth, a reading may have stopped short of what a deeper
    // limit would read; and a text too long for the default limits was not read at all.
    if (!offered || !offered->m_reading.data || limits.maxDepth > XmlDocument::DefaultMaxDepth)
        return nullptr;
    const QString& ahead = offered->m_text;
    return ahead.constData() == text.constData() && ahead.size() == text.size() ? offered : nullptr;
}

std::optional<XmlDocument> XmlReadAhead::parse(const XmlDocument::Limits& limits, Refusal* refusal) const
{
    if (refusal)
        *refusal = Refusal::None;
    // The elements come in the order a reading meets them, so the first rule that a reading
    // under `limits` would break is met here first too; past them, the text ends as it did.
    const std::vector<XmlDocument::Node>& nodes = m_reading.data->nodes;
    int rows = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (m_depths[i] >= limits.maxDepth)
            return refused(Refusal::TooDeep, refusal);
        const bool row = limits.rowName.isEmpty() ? m_depths[i] == 1 : nodes[i].name == limits.rowName;
        if (row && ++rows > limits.maxRows)
            return limits.cutRows ? cutBefore(i, refusal) : refused(Refusal::TooManyRows, refusal);
    }
    if (m_reading.refusal != Refusal::None)
        return refused(m_reading.refusal, refusal);
    return XmlDocument(m_reading.data);
}

std::optional<XmlDocument> XmlReadAhead::cutBefore(size_t row, Refusal* refusal) const
{
    if (row == 0)
        return refused(Refusal::NoElement, refusal);
    const std::vector<XmlDocument::Node>& all = m_reading.data->nodes;
    auto data = std::make_shared<XmlDocument::Data>();
    data->text = m_reading.data->text.left(all[row].textBegin);
    data->nodes.assign(all.begin(), all.begin() + qsizetype(row));
    std::vector<XmlDocument::Node>& nodes = data->nodes;
    // Linked again as a reading that stopped here links them: no link to what lies past the cut.
    for (XmlDocument::Node& node : nodes)
        node.firstChild = node.lastChild = node.nextSibling = -1;
    for (int index = 0; index < int(nodes.size()); ++index) {
        if (nodes[size_t(index)].parent < 0)
            continue;
        XmlDocument::Node& parent = nodes[size_t(nodes[size_t(index)].parent)];
        if (parent.lastChild >= 0)
            nodes[size_t(parent.lastChild)].nextSibling = index;
        else
            parent.firstChild = index;
        parent.lastChild = index;
    }
    // The elements still open at the cut end there.
    for (int open = all[row].parent; open >= 0; open = all[size_t(open)].parent)
        nodes[size_t(open)].textEnd = data->text.size();
    return XmlDocument(std::move(data));
}
