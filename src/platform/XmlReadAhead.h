#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "platform/XmlDocument.h"

// A text read by the XML reader ahead of time, on whatever thread has the time: a web-service
// reply is read on a thread of its own before its handler runs on the window's thread. While
// the reading is offered there (`Offer`), an XmlDocument::parse of that very text (the same
// characters in memory, as the handler is handed them) walks the elements read ahead instead
// of reading the characters again, and gives what a reading of its own would give: the same
// elements, the same cut and the same refusal, whatever limits it asks for.
class XmlReadAhead {
public:
    // Reads `text` now, with XmlDocument's default limits; a text longer than they allow is not
    // read (a parse of it is refused at once anyway).
    explicit XmlReadAhead(QString text);

    const QString& text() const { return m_text; }

    // Offers the reading to the parses made on this thread while it lives; the offer made
    // before it comes back after it.
    class Offer {
    public:
        explicit Offer(const XmlReadAhead& ahead);
        ~Offer();
        Offer(const Offer&) = delete;
        Offer& operator=(const Offer&) = delete;

    private:
        const XmlReadAhead* const m_previous;
    };

    // The reading offered on this thread for this very text, when it can stand for a reading
    // under `limits`; null otherwise.
    static const XmlReadAhead* offeredFor(const QString& text, const XmlDocument::Limits& limits);
    // What XmlDocument::parse of the text gives under `limits` (the caller has checked maxChars).
    std::optional<XmlDocument> parse(const XmlDocument::Limits& limits, XmlDocument::Refusal* refusal) const;

private:
    // The document as a reading cut before the row at `row` leaves it.
    std::optional<XmlDocument> cutBefore(size_t row, XmlDocument::Refusal* refusal) const;

    QString m_text;
    XmlDocument::Reading m_reading;
    std::vector<int> m_depths; // each element's depth, the root's 0
};
