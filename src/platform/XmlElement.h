#pragma once

#include <memory>

#include <QString>

#include "platform/XmlDocument.h"

// One element of an XmlDocument: a light handle that keeps its document alive. A null element
// (what a missing child gives) has an empty name and an empty text, so lookups chain safely.
class XmlElement {
public:
    XmlElement() = default;
    XmlElement(std::shared_ptr<const XmlDocument::Data> data, int index) : d(std::move(data)), m_index(index) {}

    bool isNull() const { return !d || m_index < 0; }
    QString tagName() const;
    // The element's text with every descendant's, in document order, white space kept.
    QString text() const;
    // The first child (with that name, when one is given), or a null element.
    XmlElement firstChildElement(const QString& name = QString()) const;
    // The next sibling (with that name, when one is given), or a null element.
    XmlElement nextSiblingElement(const QString& name = QString()) const;

private:
    const XmlDocument::Node* node() const { return isNull() ? nullptr : &d->nodes[size_t(m_index)]; }
    // From `index` along the siblings, the first with `name` (any when empty).
    XmlElement findFrom(int index, const QString& name) const;

    std::shared_ptr<const XmlDocument::Data> d;
    int m_index = -1;
};
