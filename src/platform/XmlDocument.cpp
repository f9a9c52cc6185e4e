#include "platform/XmlDocument.h"

#include <QXmlStreamReader>

#include "platform/XmlElement.h"

std::optional<XmlDocument> XmlDocument::parse(const QString& text, qsizetype maxChars, int maxDepth, QString* error)
{
    const auto refuse = [error](const QString& why) -> std::optional<XmlDocument> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (text.size() > maxChars)
        return refuse(QStringLiteral("document too long"));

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
