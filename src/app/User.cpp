/*
 * Implements the record's setters, nearly all generated by macros from the field lists in the
 * header. Each setter compares, stores and then emits, so an equal value stays silent and a slot
 * reading the getter sees the new value. The helpers at the top decide what counts as equal and
 * how a missing value appears in the signal.
 */
#include "app/User.h"

namespace {

// Texts are equal only when both have no value or both hold the same characters.
bool sameText(const QString& a, const QString& b)
{
    // QString's == alone would take null and empty as equal, so a step from "no value" to an empty
    // text would go unannounced.
    return a.isNull() == b.isNull() && a == b;
}

QVariant textVariant(const QString& text)
{
    // A null text travels as an invalid QVariant, while an empty text travels as a valid one, so
    // listeners can tell them apart.
    return text.isNull() ? QVariant() : QVariant(text);
}

QVariant listVariant(const IdList& list)
{
    // Listeners get the ids by value, not the shared pointer, so later edits to the list do not
    // alter what they received. Such edits in place pass no setter and announce nothing.
    return list ? QVariant(*list) : QVariant();
}

} // namespace

// Writes the members directly, so building a record emits no signal.
User::User(QObject* parent)
    : QObject(parent)
{
    // Empty texts, not "no value", for these three.
    m_GongHui = m_Wife = m_VIPTime = QStringLiteral("");
}

// The announced name is the list entry as spelled, so settwin announces "twin". The old text is
// copied first because the assignment overwrites it.
#define QUORVEL_DEFINE_TEXT(name)                                                                    \
    void User::set##name(const QString& value)                                                     \
    {                                                                                              \
        if (sameText(m_##name, value))                                                             \
            return;                                                                                \
        const QString old = m_##name;                                                              \
        m_##name = value;                                                                          \
        emit propertyChange(QStringLiteral(#name), textVariant(old), textVariant(value));          \
    }
// A name added to the header's list gets its getter, member and setter together.
QUORVEL_USER_TEXT_FIELDS(QUORVEL_DEFINE_TEXT)
#undef QUORVEL_DEFINE_TEXT

#define QUORVEL_DEFINE_INT(name)                                                                     \
    void User::set##name(int value)                                                                \
    {                                                                                              \
        if (m_##name == value)                                                                     \
            return;                                                                                \
        const int old = m_##name;                                                                  \
        m_##name = value;                                                                          \
        emit propertyChange(QStringLiteral(#name), old, value);                                    \
    }
QUORVEL_USER_INT_FIELDS(QUORVEL_DEFINE_INT)
#undef QUORVEL_DEFINE_INT

#define QUORVEL_DEFINE_LIST(name)                                                                    \
    void User::set##name(const IdList& value)                                                      \
    {                                                                                              \
        if (m_##name == value)                                                                     \
            return;                                                                                \
        const IdList old = m_##name;                                                               \
        m_##name = value;                                                                          \
        emit propertyChange(QStringLiteral(#name), listVariant(old), listVariant(value));          \
    }
QUORVEL_USER_LIST_FIELDS(QUORVEL_DEFINE_LIST)
#undef QUORVEL_DEFINE_LIST

void User::setSex(bool value)
{
    if (m_Sex == value)
        return;
    m_Sex = value;
    // Past the test above the old value must be the opposite one, so !value stands for it: turning
    // false into true announces false, then true.
    emit propertyChange(QStringLiteral("Sex"), !value, value);
}
