#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <QHash>
#include <QString>
#include <QVariant>

// One value of the Action Message Format, as both AMF0 and AMF3 carry it. A container's members
// are shared between copies until one of them changes (copy on write), so a decoded reference,
// the reference table and the parent all hold one set of members, and copying any value costs
// the same. Named members are found through a hash, not by walking them, once there are more
// than a few: a record of a few members is walked, since a hash of its own would cost it several
// times its size, and a list of thousands of records would spend its time allocating them.
class AmfValue {
public:
    enum class Type { Undefined, Null, Boolean, Integer, Number, String, Date, Xml, Array, Object, ByteArray };
    using Property = std::pair<QString, AmfValue>;

    AmfValue() = default;
    static AmfValue null();
    static AmfValue boolean(bool value);
    static AmfValue integer(qint32 value);
    static AmfValue number(double value);
    static AmfValue string(const QString& value);
    // Milliseconds since 1970-01-01 UTC.
    static AmfValue date(double ms);
    static AmfValue xml(const QString& text);
    static AmfValue byteArray(const QByteArray& bytes);
    static AmfValue array(std::vector<AmfValue> items = {});
    static AmfValue object(std::vector<Property> properties = {}, const QString& className = QString());
    // Maps become objects, lists arrays, invalid variants null; numbers stay integers when they are.
    static AmfValue fromVariant(const QVariant& value);

    Type type() const { return m_type; }
    bool isUndefined() const { return m_type == Type::Undefined; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumeric() const { return m_type == Type::Integer || m_type == Type::Number; }

    bool toBool() const;
    double toNumber() const;
    // Numbers truncate (NaN gives 0), texts are read as numbers, everything else gives 0.
    qint32 toInt() const;
    // Texts and XML as they are, numbers in shortest form, Booleans "true"/"false".
    QString toString() const;
    QByteArray bytes() const { return m_bytes; }
    QString className() const { return m_text; }

    // Dense items of an array.
    const std::vector<AmfValue>& items() const;
    // Named members of an object, or the named part of an array, in order.
    const std::vector<Property>& properties() const;
    bool has(const QString& key) const;
    // Undefined when absent.
    AmfValue property(const QString& key) const;
    void setProperty(const QString& key, const AmfValue& value);
    void append(const AmfValue& value);

    // Values with their members; used where a caller wants plain Qt data.
    QVariant toVariant() const;
    // How many values this one holds, itself included, counting a shared member once per place
    // it appears: the decoders' size budget. Kept up to date as members are added, so asking
    // costs nothing.
    qsizetype weight() const;
    // How many characters of text (strings, XML, member and class names) and bytes of byte
    // arrays this value holds, a shared member counted once per place it appears: the
    // decoders' text budget, kept up to date like the weight.
    qsizetype textSize() const;

    bool operator==(const AmfValue& other) const;
    bool operator!=(const AmfValue& other) const { return !(*this == other); }

private:
    explicit AmfValue(Type type) : m_type(type) {}
    // A value of `type` with one member set: the shape of every factory.
    template <typename Field>
    static AmfValue make(Type type, Field AmfValue::*field, std::type_identity_t<Field> value);
    // Named members up to which a lookup walks them instead of keeping a hash.
    static constexpr size_t ScannedMembers = 8;
    // Where `key` stands among the named members, or -1.
    qsizetype indexOf(const QString& key) const;

    struct Members {
        std::vector<AmfValue> items;
        std::vector<Property> properties;
        QHash<QString, qsizetype> index;  // name → place in `properties`; empty up to ScannedMembers
        qsizetype weight = 1;
        qsizetype text = 0;
    };
    // The members, made this value's own first when another value shares them.
    Members& ownMembers();

    Type m_type = Type::Undefined;
    bool m_bool = false;
    double m_number = 0;
    QString m_text;  // string, XML, or an object's class name
    QByteArray m_bytes;
    std::shared_ptr<Members> m_members;  // containers only; null means none yet
};

using AmfList = std::vector<AmfValue>;

// One value in a short readable form, for test failure messages.
QString describe(const AmfValue& value);
