#include "platform/XmlDocument.h"

#include <QXmlStreamReader>

#include "platform/XmlElement.h"
#include "platform/XmlReadAhead.h"

namespace {

using Refusal = XmlDocument::Refusal;

// The parser is handed the text in slices of about this many characters, each screened first,
// so a text refused early is never read whole.
constexpr qsizetype Slice = 64 * 1024;

bool isXmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Where the text continues after the first `close` at or after `from`, or -1 when it never
// comes (the parser then fails on the unfinished markup by itself).
qsizetype after(QStringView text, qsizetype from, QStringView close)
{
    const qsizetype at = text.indexOf(close, from);
    return at < 0 ? -1 : at + close.size();
}

// The refusal of a start tag (or of the XML declaration) at `at`, counting its attributes and
// the namespaces it declares into `declarations`; `end` is where the text continues after it.
Refusal startTagRefusal(QStringView text, qsizetype at, int& declarations, qsizetype& end)
{
    int attributes = 0;
    // The last name seen: before a value, the attribute's.
    qsizetype word = -1;
    qsizetype wordEnd = -1;
    end = -1;
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'>') {
            end = i + 1;
            break;
        }
        if (c == u'"' || c == u'\'') {
            if (++attributes > XmlDocument::MaxAttributes)
                return Refusal::TooManyAttributes;
            const QStringView name = word < 0 ? QStringView() : text.mid(word, wordEnd - word);
            if ((name == u"xmlns" || name.startsWith(u"xmlns:"))
                && ++declarations > XmlDocument::MaxNamespaceDeclarations)
                return Refusal::TooManyNamespaces;
            // A value may hold '>' but never '<' (the parser stops at one): the scan goes on
            // after the closing quote.
            const qsizetype close = text.indexOf(c, i + 1);
            if (close < 0)
                break;
            i = close;
            word = wordEnd = -1;
        } else if (!isXmlSpace(c) && c != u'=' && c != u'/') {
            if (wordEnd != i)
                word = i;
            wordEnd = i + 1;
        }
    }
    return Refusal::None;
}

// The parser checks each attribute against every earlier one of its element and resolves each
// prefix through every declaration in scope, and a document type declaration can add
// attributes to every element; so before it reads a stretch, one pass over that stretch's
// markup (skipping what the parser skips: quoted values, comments, character data sections,
// processing instructions) says whether the text stays within what a reply can hold.
class MarkupScreen {
public:
    explicit MarkupScreen(QStringView text)
        : m_text(text)
        , m_at(text.indexOf(u'<'))
    {
    }

    // Screens every piece of markup that begins before `limit`.
    Refusal screenTo(qsizetype limit)
    {
        while (m_at >= 0 && m_at < limit) {
            const QStringView rest = m_text.mid(m_at);
            qsizetype end = -1;
            if (rest.startsWith(u"<!--"))
                end = after(m_text, m_at + 4, u"-->");
            else if (rest.startsWith(u"<![CDATA["))
                end = after(m_text, m_at + 9, u"]]>");
            else if (rest.startsWith(u"<!"))
                return Refusal::MarkupDeclaration;
            else if (rest.startsWith(u"<?"))
                end = after(m_text, m_at + 2, u"?>");
            else if (rest.startsWith(u"</"))
                end = after(m_text, m_at + 2, u">");
            else if (const Refusal why = startTagRefusal(m_text, m_at, m_declarations, end); why != Refusal::None)
                return why;
            m_at = end < 0 ? -1 : m_text.indexOf(u'<', end);
        }
        return Refusal::None;
    }

    // How far the text is screened: up to the next markup not yet looked at.
    qsizetype screened() const { return m_at < 0 ? m_text.size() : m_at; }

private:
    QStringView m_text;
    qsizetype m_at;
    int m_declarations = 0;
};

} // namespace

std::optional<XmlDocument> XmlDocument::parse(const QString& text)
{
    return parse(text, Limits());
}

std::optional<XmlDocument> XmlDocument::parse(const QString& text, qsizetype maxChars, int maxDepth, Refusal* refusal)
{
    Limits limits;
    limits.maxChars = maxChars;
    limits.maxDepth = maxDepth;
    return parse(text, limits, refusal);
}

std::optional<XmlDocument> XmlDocument::parse(const QString& text, const Limits& limits, Refusal* refusal)
{
    if (refusal)
        *refusal = Refusal::None;
    if (text.size() > limits.maxChars) {
        if (refusal)
            *refusal = Refusal::TooLong;
        return std::nullopt;
    }
    if (const XmlReadAhead* ahead = XmlReadAhead::offeredFor(text, limits))
        return ahead->parse(limits, refusal);
    Reading reading = read(text, limits);
    if (reading.refusal != Refusal::None) {
        if (refusal)
            *refusal = reading.refusal;
        return std::nullopt;
    }
    return XmlDocument(std::move(reading.data));
}

XmlDocument::Reading XmlDocument::read(const QString& text, const Limits& limits)
{
    Reading reading{std::make_shared<Data>()};
    Data& data = *reading.data;
    const auto refuse = [&reading](Refusal why) {
        reading.refusal = why;
        return std::move(reading);
    };
    if (text.size() > limits.maxChars)
        return refuse(Refusal::TooLong);

    MarkupScreen screen(text);
    QXmlStreamReader reader;
    qsizetype fed = 0;
    // Hands the parser the next screened slice.
    const auto feed = [&]() -> Refusal {
        if (const Refusal why = screen.screenTo(fed + Slice); why != Refusal::None)
            return why;
        const qsizetype until = screen.screened();
        reader.addData(text.mid(fed, until - fed));
        fed = until;
        return Refusal::None;
    };
    if (const Refusal why = feed(); why != Refusal::None)
        return refuse(why);

    // The open elements, innermost last: an explicit stack instead of a call per level.
    std::vector<int> open;
    int rows = 0;
    bool cut = false;
    while (!cut) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndDocument)
            break;
        if (token == QXmlStreamReader::Invalid) {
            if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError || fed == text.size())
                break;
            if (const Refusal why = feed(); why != Refusal::None)
                return refuse(why);
            continue;
        }
        switch (token) {
        case QXmlStreamReader::StartElement: {
            if (int(open.size()) >= limits.maxDepth)
                return refuse(Refusal::TooDeep);
            const bool row = limits.rowName.isEmpty() ? open.size() == 1 : reader.name() == limits.rowName;
            if (row && ++rows > limits.maxRows) {
                if (!limits.cutRows)
                    return refuse(Refusal::TooManyRows);
                cut = true;
                break;
            }
            const int index = int(data.nodes.size());
            Node node;
            node.name = reader.name().toString();
            node.textBegin = data.text.size();
            if (!open.empty()) {
                Node& parent = data.nodes[size_t(open.back())];
                node.parent = open.back();
                if (parent.lastChild >= 0)
                    data.nodes[size_t(parent.lastChild)].nextSibling = index;
                else
                    parent.firstChild = index;
                parent.lastChild = index;
            }
            data.nodes.push_back(std::move(node));
            open.push_back(index);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty()) {
                data.nodes[size_t(open.back())].textEnd = data.text.size();
                open.pop_back();
            }
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty())
                data.text += reader.text();
            break;
        default:
            break;
        }
    }
    if (cut) {
        // The elements still open end where the reading stopped.
        for (const int index : open)
            data.nodes[size_t(index)].textEnd = data.text.size();
    } else if (reader.hasError()) {
        return refuse(Refusal::NotWellFormed);
    }
    if (data.nodes.empty())
        return refuse(Refusal::NoElement);
    return reading;
}

XmlElement XmlDocument::root() const
{
    return XmlElement(d, 0);
}

QList<XmlElement> XmlDocument::elementsByTagName(const QString& name) const
{
    QList<XmlElement> found;
    for (size_t i = 0; i < d->nodes.size(); ++i)
        if (d->nodes[i].name == name)
            found.append(XmlElement(d, int(i)));
    return found;
}

XmlElement XmlDocument::firstElementByTagName(const QString& name) const
{
    for (size_t i = 0; i < d->nodes.size(); ++i)
        if (d->nodes[i].name == name)
            return XmlElement(d, int(i));
    return XmlElement();
}
