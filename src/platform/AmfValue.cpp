/*
 * Builds, converts, compares and prints values whose scalar content sits in plain fields and whose
 * container content sits in a shared block of members. The factories set the type and one field,
 * or fill a container through `append` and `setProperty`. Those two are the only writers of
 * members: each first calls `ownMembers`, which separates this value from its copies, then adjusts
 * the running weight and text counts. Readers go through `items`, `properties` and `indexOf`,
 * which accept a value with no members yet. The conversions and `describe` recurse through nested
 * values.
 */
#include "platform/AmfValue.h"

#include <cmath>
#include <type_traits>

#include <QDateTime>
#include <QTimeZone>

#include "platform/Loose.h"

// The field is named by a member pointer, and its type is deduced from that alone.
// `std::type_identity_t` keeps `value` out of the deduction, so `integer` can pass a qint32 for
// the double `m_number` and have it converted.
template <typename Field>
AmfValue AmfValue::make(Type type, Field AmfValue::*field, std::type_identity_t<Field> value)
{
    AmfValue v(type);
    v.*field = std::move(value);
    return v;
}

AmfValue AmfValue::null()
{
    return AmfValue(Type::Null);
}

AmfValue AmfValue::boolean(bool value)
{
    return make(Type::Boolean, &AmfValue::m_bool, value);
}

AmfValue AmfValue::integer(qint32 value)
{
    return make(Type::Integer, &AmfValue::m_number, value);
}

AmfValue AmfValue::number(double value)
{
    return make(Type::Number, &AmfValue::m_number, value);
}

AmfValue AmfValue::string(const QString& value)
{
    return make(Type::String, &AmfValue::m_text, value);
}

AmfValue AmfValue::date(double ms)
{
    return make(Type::Date, &AmfValue::m_number, ms);
}

AmfValue AmfValue::xml(const QString& text)
{
    return make(Type::Xml, &AmfValue::m_text, text);
}

AmfValue AmfValue::byteArray(const QByteArray& bytes)
{
    return make(Type::ByteArray, &AmfValue::m_bytes, bytes);
}

AmfValue AmfValue::array(std::vector<AmfValue> items)
{
    // Items go in one at a time through `append`, not by moving the vector in, since that is where
    // weight and text are counted.
    AmfValue v(Type::Array);
    for (AmfValue& item : items)
        v.append(item);
    return v;
}

AmfValue AmfValue::object(std::vector<Property> properties, const QString& className)
{
    AmfValue v(Type::Object);
    v.m_text = className;
    // When a name comes twice, the later value replaces the earlier one and the name keeps its
    // first place.
    for (const Property& p : properties)
        v.setProperty(p.first, p.second);
    return v;
}

// Must be called before any write to the members. The copy it makes is one level deep: nested
// containers inside it still share their own members until they are changed in turn.
AmfValue::Members& AmfValue::ownMembers()
{
    if (!m_members)
        m_members = std::make_shared<Members>();
    else if (m_members.use_count() > 1)
        m_members = std::make_shared<Members>(*m_members);
    return *m_members;
}

const std::vector<AmfValue>& AmfValue::items() const
{
    // The accessors return references, so a value without members needs an empty vector that
    // outlives the call.
    static const std::vector<AmfValue> none;
    return m_members ? m_members->items : none;
}

const std::vector<AmfValue::Property>& AmfValue::properties() const
{
    static const std::vector<Property> none;
    return m_members ? m_members->properties : none;
}

AmfValue AmfValue::fromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return null();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return boolean(value.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        return integer(value.toInt());
    // These may not fit a qint32, so they become doubles. Whole numbers beyond 2^53 can be rounded
    // on the way.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return number(value.toDouble());
    case QMetaType::QDateTime:
        return date(double(value.toDateTime().toMSecsSinceEpoch()));
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        // Nested maps and lists are converted before they are added, so their weight and text are
        // complete when the parent counts them.
        AmfValue obj = object();
        for (auto it = map.begin(); it != map.end(); ++it)
            obj.setProperty(it.key(), fromVariant(it.value()));
        return obj;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        AmfValue arr = array();
        for (const QVariant& item : value.toList())
            arr.append(fromVariant(item));
        return arr;
    }
    // A QByteArray lands here too and becomes a String, not a ByteArray.
    default:
        return string(value.toString());
    }
}

bool AmfValue::toBool() const
{
    switch (m_type) {
    case Type::Undefined:
    case Type::Null:
        return false;
    case Type::Boolean:
        return m_bool;
    case Type::Integer:
    case Type::Number:
        return m_number != 0 && !std::isnan(m_number);
    // Only the length counts: the texts "0" and "false" are both true.
    case Type::String:
        return !m_text.isEmpty();
    // Dates, XML, byte arrays and containers are true even when empty or zero.
    default:
        return true;
    }
}

double AmfValue::toNumber() const
{
    switch (m_type) {
    case Type::Boolean:
        return m_bool ? 1 : 0;
    case Type::Integer:
    case Type::Number:
    case Type::Date:
        return m_number;
    case Type::String:
        return Loose::textToNumber(m_text);
    case Type::Null:
        return 0;
    // Undefined gives NaN while Null gives 0, so the two differ in arithmetic. XML, byte arrays
    // and containers give NaN as well.
    default:
        return std::nan("");
    }
}

qint32 AmfValue::toInt() const
{
    return Loose::toInt32(toNumber());
}

QString AmfValue::toString() const
{
    switch (m_type) {
    case Type::Undefined:
        return QStringLiteral("undefined");
    case Type::Null:
        return QStringLiteral("null");
    case Type::Boolean:
        return m_bool ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Integer:
    case Type::Number:
        return Loose::numberToText(m_number);
    case Type::String:
    case Type::Xml:
        return m_text;
    case Type::Date:
        // The milliseconds are saturated first because converting a double outside the range of a
        // 64-bit integer is undefined behaviour in C++.
        return QDateTime::fromMSecsSinceEpoch(Loose::saturateToInt64(m_number), Qt::UTC).toString(Qt::ISODateWithMs);
    case Type::Array: {
        // Nested arrays run together: the strings a and b, with b inside an inner array, give
        // "a,b". Named members of an array are left out.
        QStringList parts;
        for (const AmfValue& item : items())
            parts << item.toString();
        return parts.join(QLatin1Char(','));
    }
    case Type::Object:
        return QStringLiteral("[object Object]");
    case Type::ByteArray:
        return QString::fromUtf8(m_bytes);
    }
    return QString();
}

qsizetype AmfValue::indexOf(const QString& key) const
{
    if (!m_members)
        return -1;
    const Members& m = *m_members;
    // Once the hash exists it holds all the names, so a miss there is final. An empty hash means
    // that there are few enough names to walk.
    if (!m.index.isEmpty())
        return m.index.value(key, -1);
    for (qsizetype i = 0; i < qsizetype(m.properties.size()); ++i)
        if (m.properties[i].first == key)
            return i;
    return -1;
}

bool AmfValue::has(const QString& key) const
{
    return indexOf(key) >= 0;
}

// Returns a copy. Changing it leaves this value as it was; the result has to be stored again with
// `setProperty`.
AmfValue AmfValue::property(const QString& key) const
{
    const qsizetype i = indexOf(key);
    return i < 0 ? AmfValue() : m_members->properties[i].second;
}

void AmfValue::setProperty(const QString& key, const AmfValue& value)
{
    // Taken first: `value` may be a copy that shares these very members.
    const AmfValue kept = value;
    // With `kept` holding a share, setting a value as a member of itself makes the use count
    // exceed one. The members are then copied, and the value ends up holding its former state
    // instead of a cycle.
    Members& m = ownMembers();
    const qsizetype i = indexOf(key);
    if (i < 0) {
        m.properties.emplace_back(key, kept);
        m.text += key.size();
        if (!m.index.isEmpty()) {
            m.index.insert(key, qsizetype(m.properties.size()) - 1);
        } else if (m.properties.size() > ScannedMembers) {
            // The ninth name brings the hash into being, and all nine places are entered at once.
            // Later names are added singly above. Members are never removed, so the places stay
            // right.
            m.index.reserve(qsizetype(m.properties.size()));
            for (qsizetype p = 0; p < qsizetype(m.properties.size()); ++p)
                m.index.insert(m.properties[p].first, p);
        }
    } else {
        // The old value's share leaves the counts before the new one is added below. The name was
        // counted when it was first added: replacing "abc" by "de" under the name "k" takes the
        // text from 4 to 4 - 3 + 2 = 3, and the weight stays 2.
        m.weight -= m.properties[i].second.weight();
        m.text -= m.properties[i].second.textSize();
        m.properties[i].second = kept;
    }
    m.weight += kept.weight();
    m.text += kept.textSize();
}

void AmfValue::append(const AmfValue& value)
{
    const AmfValue kept = value;
    Members& m = ownMembers();
    m.items.push_back(kept);
    // Adding the counts once is enough because members are handed out only as const, so a stored
    // value can't grow afterwards.
    m.weight += kept.weight();
    m.text += kept.textSize();
}

QVariant AmfValue::toVariant() const
{
    switch (m_type) {
    case Type::Undefined:
    case Type::Null:
        return QVariant();
    case Type::Boolean:
        return m_bool;
    case Type::Integer:
        return qint32(m_number);
    case Type::Number:
        return m_number;
    case Type::String:
    case Type::Xml:
        return m_text;
    case Type::Date:
        return QDateTime::fromMSecsSinceEpoch(Loose::saturateToInt64(m_number), Qt::UTC);
    case Type::ByteArray:
        return m_bytes;
    case Type::Array:
        // An array with named members can't be a plain list, so it falls through and becomes a map
        // with its items under "0", "1" and so on.
        if (properties().empty()) {
            QVariantList list;
            for (const AmfValue& item : items())
                list << item.toVariant();
            return list;
        }
        [[fallthrough]];
    case Type::Object: {
        QVariantMap map;
        const std::vector<AmfValue>& list = items();
        for (qsizetype i = 0; i < qsizetype(list.size()); ++i)
            map.insert(QString::number(i), list[i].toVariant());
        // Named members go in last, so one called "0" replaces the item of that number. The map
        // sorts by key, and the order of the members is lost.
        for (const Property& p : properties())
            map.insert(p.first, p.second.toVariant());
        return map;
    }
    }
    return QVariant();
}

qsizetype AmfValue::weight() const
{
    // The stored weight starts at 1 for the container itself, so an empty container weighs the
    // same with or without a members block.
    return m_members ? m_members->weight : 1;
}

qsizetype AmfValue::textSize() const
{
    switch (m_type) {
    case Type::String:
    case Type::Xml:
        return m_text.size();
    case Type::ByteArray:
        return m_bytes.size();
    case Type::Array:
    case Type::Object:
        // The class name lies outside the shared members, so it is added here and not in their
        // running count.
        return m_text.size() + (m_members ? m_members->text : 0);
    default:
        return 0;
    }
}

// Types must match exactly: an Integer 1 and a Number 1 are unequal. Two NaNs count as equal,
// unlike in plain double comparison.
bool AmfValue::operator==(const AmfValue& other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case Type::Undefined:
    case Type::Null:
        return true;
    case Type::Boolean:
        return m_bool == other.m_bool;
    case Type::Integer:
    case Type::Number:
    case Type::Date:
        return m_number == other.m_number || (std::isnan(m_number) && std::isnan(other.m_number));
    case Type::String:
    case Type::Xml:
        return m_text == other.m_text;
    case Type::ByteArray:
        return m_bytes == other.m_bytes;
    case Type::Array:
    case Type::Object:
        return m_text == other.m_text
            && (m_members == other.m_members || (items() == other.items() && properties() == other.properties()));
    }
    return false;
}

QString describe(const AmfValue& value)
{
    using T = AmfValue::Type;
    switch (value.type()) {
    case T::String:
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case T::Xml:
        return QStringLiteral("xml(") + value.toString() + QLatin1Char(')');
    case T::Date:
        return QStringLiteral("date(") + value.toString() + QLatin1Char(')');
    // The wrapper tells an Integer from a Number, which is printed bare.
    case T::Integer:
        return QStringLiteral("int(") + value.toString() + QLatin1Char(')');
    case T::ByteArray:
        return QStringLiteral("bytes(") + QString::fromLatin1(value.bytes().toHex()) + QLatin1Char(')');
    case T::Array:
    case T::Object: {
        // Items come before named members. An object of class P with the integer 1 under x reads
        // P{x:int(1)}.
        QStringList parts;
        for (const AmfValue& item : value.items())
            parts << describe(item);
        for (const auto& p : value.properties())
            parts << p.first + QLatin1Char(':') + describe(p.second);
        const bool isArray = value.type() == T::Array;
        return value.className() + (isArray ? QLatin1Char('[') : QLatin1Char('{')) + parts.join(QLatin1Char(','))
            + (isArray ? QLatin1Char(']') : QLatin1Char('}'));
    }
    default:
        return value.toString();
    }
}
