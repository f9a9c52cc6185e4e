#pragma once

#include <QByteArray>

class AmfValue;

// Writes AMF0 values. With `amf3Values` (a connection whose object encoding is 3), strings,
// numbers, Booleans and null stay plain AMF0 and every other value goes through the AMF0 switch
// marker as AMF3, as that encoding's command messages carry them.
class Amf0Writer {
public:
    explicit Amf0Writer(bool amf3Values = false) : m_amf3(amf3Values) {}

    void write(const AmfValue& value);
    // The AMF0 switch marker, then the value in AMF3 with reference tables of its own: how a
    // connection of object encoding 3 writes each argument of a remote call.
    void writeSwitched(const AmfValue& value);
    QByteArray bytes() const { return m_out; }

    static QByteArray encode(const AmfValue& value, bool amf3Values = false);

private:
    void writeName(const QString& name);
    void writeProperties(const AmfValue& value);

    QByteArray m_out;
    bool m_amf3;
};
