#include "platform/XmlDocument.h"

#include <QXmlStreamReader>

#include "platform/XmlElement.h"

namespace {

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
QString startTagRefusal(QStringView text, qsizetype at, int& declarations, qsizetype& end)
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
                return QStringLiteral("too many attributes on one element");
            const QStringView name = word < 0 ? QStringView() : text.mid(word, wordEnd - word);
            if ((name == u"xmlns" || name.startsWith(u"xmlns:"))
                && ++declarations > XmlDocument::MaxNamespaceDeclarations)
                return QStringLiteral("too many namespace declarations");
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
    return QString();
}

// The parser checks each attribute against every earlier one of its element and resolves each
// prefix through every declaration in scope, and a document type declaration can add
// attributes to every element; so before it runs, one pass over the markup (skipping what the
// parser skips: quoted values, comments, character data sections, processing instructions)
// says whether the text stays within what a reply can hold.
QString markupRefusal(QStringView text)
{
    int declarations = 0;
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at)) {
        const QStringView rest = text.mid(at);
        qsizetype end = -1;
        if (rest.startsWith(u"<!--"))
            end = after(text, at + 4, u"-->");
        else if (rest.startsWith(u"<![CDATA["))
            end = after(text, at + 9, u"]]>");
        else if (rest.startsWith(u"<!"))
            return QStringLiteral("markup declarations are not read");
        else if (rest.startsWith(u"<?"))
            end = after(text, at + 2, u"?>");
        else if (rest.startsWith(u"</"))
            end = after(text, at + 2, u">");
        else if (const QString why = startTagRefusal(text, at, declarations, end); !why.isEmpty())
            return why;
        if (end < 0)
            break;
        at = end;
    }
    return QString();
}

} // namespace

std::optional<XmlDocument> XmlDocument::parse(const QString& text, qsizetype maxChars, int maxDepth, QString* error)
{
    const auto refuse = [error](const QString& why) -> std::optional<XmlDocument> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (text.size() > maxChars)
        return refuse(QStringLiteral("document too long"));
    if (const QString why = markupRefusal(text); !why.isEmpty())
        return refuse(why);

    auto data = std::make_shared<Data>();
    QXmlStreamReader reader(text);
    // The open elements, innermost last: an explicit stack instead of a call per level.
    std::vector<int> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (int(open.size()) >= maxDepth)
                return refuse(QStringLiteral("elements nested too deeply"));
            const int index = int(data->nodes.size());
            Node node;
            node.name = reader.name().toString();
            node.textBegin = data->text.size();
            if (!open.empty()) {
                Node& parent = data->nodes[size_t(open.back())];
                node.parent = open.back();
                if (parent.lastChild >= 0)
                    data->nodes[size_t(parent.lastChild)].nextSibling = index;
                else
                    parent.firstChild = index;
                parent.lastChild = index;
            }
            data->nodes.push_back(std::move(node));
            open.push_back(index);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty()) {
                data->nodes[size_t(open.back())].textEnd = data->text.size();
                open.pop_back();
            }
            break;
        case QXmlStreamReader::Characters:
            if (!open.empty())
                data->text += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return refuse(reader.errorString());
    if (data->nodes.empty())
        return refuse(QStringLiteral("no element"));
    return XmlDocument(std::move(data));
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
