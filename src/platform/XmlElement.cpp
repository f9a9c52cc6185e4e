/*
 * Lookups follow index links through the document's shared node table, and each found element
 * shares ownership of that table.
 */
#include "platform/XmlElement.h"

QString XmlElement::tagName() const
{
    const XmlDocument::Node* n = node();
    return n ? n->name : QString();
}

QString XmlElement::text() const
{
    const XmlDocument::Node* n = node();
    // For text x, a child holding y, then z, the parent spans 0 to 3, the child 1 to 2.
    return n ? d->text.mid(n->textBegin, n->textEnd - n->textBegin) : QString();
}

XmlElement XmlElement::firstChildElement(const QString& name) const
{
    const XmlDocument::Node* n = node();
    return n ? findFrom(n->firstChild, name) : XmlElement();
}

XmlElement XmlElement::nextSiblingElement(const QString& name) const
{
    const XmlDocument::Node* n = node();
    return n ? findFrom(n->nextSibling, name) : XmlElement();
}

XmlElement XmlElement::findFrom(int index, const QString& name) const
{
    // A childless element or last sibling passes -1, so the loop is skipped.
    for (int i = index; i >= 0; i = d->nodes[size_t(i)].nextSibling)
        if (name.isEmpty() || d->nodes[size_t(i)].name == name)
            return XmlElement(d, i);
    return XmlElement();
}
