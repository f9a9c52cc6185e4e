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
// would expand past MaxWeight end the read with an error instead of a value.
class AmfReader {
public:
    static constexpr int MaxDepth = 64;
    static constexpr qsizetype MaxWeight = 100000;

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
    // Charges `weight` values to the size budget; false once it is spent.
    bool spend(qsizetype weight);
    // An eight-byte number.
    std::optional<AmfValue> readNumber();
    // A copy of the value read `index` values ago in the table, charged to the budget.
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
};
