#include "platform/AmfValue.h"

#include <cmath>
#include <type_traits>

#include <QDateTime>
#include <QTimeZone>

#include "platform/Loose.h"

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
    return make(Type::Array, &AmfValue::m_items, std::move(items));
}

AmfValue AmfValue::object(std::vector<Property> properties, const QString& className)
{
    AmfValue v = make(Type::Object, &AmfValue::m_properties, std::move(properties));
    v.m_text = className;
    return v;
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
    case Type::String:
        return !m_text.isEmpty();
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
        return QDateTime::fromMSecsSinceEpoch(qint64(m_number), Qt::UTC).toString(Qt::ISODateWithMs);
    case Type::Array: {
        QStringList parts;
        for (const AmfValue& item : m_items)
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
    for (qsizetype i = 0; i < qsizetype(m_properties.size()); ++i)
        if (m_properties[i].first == key)
            return i;
    return -1;
}

bool AmfValue::has(const QString& key) const
{
    return indexOf(key) >= 0;
}

AmfValue AmfValue::property(const QString& key) const
{
    const qsizetype i = indexOf(key);
    return i < 0 ? AmfValue() : m_properties[i].second;
}

void AmfValue::setProperty(const QString& key, const AmfValue& value)
{
    const qsizetype i = indexOf(key);
    if (i < 0)
        m_properties.emplace_back(key, value);
    else
        m_properties[i].second = value;
}

void AmfValue::append(const AmfValue& value)
{
    m_items.push_back(value);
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
        return QDateTime::fromMSecsSinceEpoch(qint64(m_number), Qt::UTC);
    case Type::ByteArray:
        return m_bytes;
    case Type::Array:
        if (m_properties.empty()) {
            QVariantList list;
            for (const AmfValue& item : m_items)
                list << item.toVariant();
            return list;
        }
        [[fallthrough]];
    case Type::Object: {
        QVariantMap map;
        for (qsizetype i = 0; i < qsizetype(m_items.size()); ++i)
            map.insert(QString::number(i), m_items[i].toVariant());
        for (const Property& p : m_properties)
            map.insert(p.first, p.second.toVariant());
        return map;
    }
    }
    return QVariant();
}

qsizetype AmfValue::weight() const
{
    qsizetype total = 1;
    for (const AmfValue& item : m_items)
        total += item.weight();
    for (const Property& p : m_properties)
        total += p.second.weight();
    return total;
}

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
        return m_text == other.m_text && m_items == other.m_items && m_properties == other.m_properties;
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
    case T::Integer:
        return QStringLiteral("int(") + value.toString() + QLatin1Char(')');
    case T::ByteArray:
        return QStringLiteral("bytes(") + QString::fromLatin1(value.bytes().toHex()) + QLatin1Char(')');
    case T::Array:
    case T::Object: {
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
