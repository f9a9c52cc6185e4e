#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "platform/AmfValue.h"

class ByteCursor;

// What the AMF0 and AMF3 readers share: the entry point, the first error, the budgets and the
// table of values that references point back to. Input from a peer is never trusted:
// truncation, bad references, unknown markers, nesting deeper than MaxDepth and values that
// would expand past MaxWeight values or MaxText characters end the read with an error instead
// of a value. References share what they point to; the budgets count what they would expand
// to, so no caller that walks or joins the value does more work than they allow.
class AmfReader {
public:
    static constexpr int MaxDepth = 64;
    static constexpr qsizetype MaxWeight = 100000;
    // Four times the text the largest message can carry inline: references may repeat a text,
    // but not without end.
    static constexpr qsizetype MaxText = 4 * 1024 * 1024;

    virtual ~AmfReader() = default;

    std::optional<AmfValue> read();
    QString error() const { return m_error; }

protected:
    explicit AmfReader(ByteCursor& cursor) : m_in(cursor) {}

    ByteCursor& in() const { return m_in; }
    // One value, `depth` containers down.
    virtual std::optional<AmfValue> readValue(int depth) = 0;
    // The marker of the next value, once it fits the depth and size budgets.
    std::optional<quint8> readMarker(int depth);
    // Keeps the first reason, stops the cursor and gives no value.
    std::nullopt_t fail(const QString& why);
    // Charges `weight` values and `text` characters (or bytes) to the budgets; once one is
    // spent, the read fails and this gives false.
    bool spend(qsizetype weight, qsizetype text = 0);
    // An eight-byte number.
    std::optional<AmfValue> readNumber();
    // The value read `index` values ago in the table, shared, charged to both budgets.
    std::optional<AmfValue> referenced(quint32 index, const QString& outOfRange);
    // Keeps a whole value for later references.
    AmfValue remember(const AmfValue& value);
    // A container takes its place in the reference table before its members are read, so
    // their references count past it; `fill` reads the members into it.
    std::optional<AmfValue> readContainer(AmfValue container, const std::function<bool(AmfValue&)>& fill);
    // `count` values, one after another, appended to `array`.
    bool readItems(AmfValue& array, quint32 count, int depth);

private:
    ByteCursor& m_in;
    QString m_error;
    std::vector<AmfValue> m_objects;
    qsizetype m_weight = 0;
    qsizetype m_text = 0;
};
