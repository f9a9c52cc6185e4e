#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class AmfValue;

// Writes AMF3 values. Strings and object traits are sent by reference after their first
// occurrence within one writer, as the format intends; values carry no identity, so objects
// themselves are always written in full.
class Amf3Writer {
public:
    void write(const AmfValue& value);
    QByteArray bytes() const { return m_out; }

    static QByteArray encode(const AmfValue& value);
    // The variable-length 29-bit unsigned integer of the format.
    static void writeU29(QByteArray& out, quint32 value);

private:
    void writeString(const QString& text);
    void writeInlineLength(qsizetype length);

    QByteArray m_out;
    QHash<QString, int> m_strings;
    QHash<QString, int> m_traits;  // anonymous or named dynamic traits, by class name
    int m_objects = 0;
};
