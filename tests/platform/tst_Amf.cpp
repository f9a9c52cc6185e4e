/*
 * Checks the AMF0 and AMF3 readers and writers against short byte vectors and against large
 * generated inputs. Qt Test runs a slot once for each row that the slot of the same name ending in
 * _data filled in, and QFETCH brings the row's columns back. Well-formed bytes are decoded,
 * compared as AmfValue and, where the row allows it, encoded again and compared byte for byte.
 * Malformed bytes must give no value and an error text. The later slots cover the limits on
 * expansion and text, the sharing of members between values, dates no calendar can hold, and round
 * trips through both formats.
 */
#include <limits>

#include <QtEndian>
#include <QtTest>

#include "platform/Amf0Reader.h"
#include "platform/Amf0Writer.h"
#include "platform/Amf3Reader.h"
#include "platform/Amf3Writer.h"
#include "platform/AmfValue.h"

// Makes AmfValue a metatype, so that addColumn<AmfValue>() and QFETCH can carry it in the test
// table.
Q_DECLARE_METATYPE(AmfValue)

namespace {

// The spaces only group the bytes for the reader and are dropped before decoding: "02 0003 616263"
// gives the six bytes 02 00 03 61 62 63.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

AmfValue obj(std::vector<AmfValue::Property> props, const QString& cls = QString())
{
    return AmfValue::object(std::move(props), cls);
}

AmfValue arr(std::vector<AmfValue> items)
{
    return AmfValue::array(std::move(items));
}

// Decodes as UTF-8, so expected values with Chinese text depend on this source file being stored
// as UTF-8.
AmfValue str(const char* s)
{
    return AmfValue::string(QString::fromUtf8(s));
}

} // namespace

// Byte vectors below are written from the published AMF0 and AMF3 format descriptions.
class tst_Amf : public QObject {
    Q_OBJECT
private slots:
    void amf0_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<AmfValue>("value");
        QTest::addColumn<bool>("writesSame");  // false: a form we read but write differently

        QTest::newRow("number") << hex("00 3FF0000000000000") << AmfValue::number(1) << true;
        // The eight bytes are a big-endian IEEE double: sign set, exponent 0x400 for 2^1, fraction
        // 1.25, which makes -2.5.
        QTest::newRow("negative number") << hex("00 C004000000000000") << AmfValue::number(-2.5) << true;
        QTest::newRow("true") << hex("01 01") << AmfValue::boolean(true) << true;
        QTest::newRow("false") << hex("01 00") << AmfValue::boolean(false) << true;
        QTest::newRow("string") << hex("02 0003 616263") << str("abc") << true;
        // The length counts UTF-8 bytes, not characters: two characters of three bytes each give
        // 0006.
        QTest::newRow("utf-8 string") << hex("02 0006 e7b3bbe7bb9f") << str("系统") << true;
        QTest::newRow("empty string") << hex("02 0000") << str("") << true;
        QTest::newRow("null") << hex("05") << AmfValue::null() << true;
        QTest::newRow("undefined") << hex("06") << AmfValue() << true;
        // Members follow one another as a two-byte name length, the name and a marked value. An
        // empty name (0000) and the marker 09 close the object.
        QTest::newRow("object")
            << hex("03 0001 61 00 3FF0000000000000 0001 62 02 0001 78 000009")
            << obj({{"a", AmfValue::number(1)}, {"b", str("x")}}) << true;
        // The first 000009 closes the inner object and the second the outer one.
        QTest::newRow("nested object") << hex("03 0001 6f 03 000009 000009") << obj({{"o", obj({})}}) << true;
        QTest::newRow("typed object") << hex("10 0001 54 0001 6b 05 000009") << obj({{"k", AmfValue::null()}}, "T")
                                      << true;
        QTest::newRow("strict array") << hex("0A 00000002 00 3FF0000000000000 02 0001 61")
                                      << arr({AmfValue::number(1), str("a")}) << true;
        // A named member turns the array into the 08 form, which has a four-byte count, name and
        // value pairs and the object's end marker. Without named members the strict 0A form above
        // is used.
        AmfValue ecma = AmfValue::array();
        ecma.setProperty("k", AmfValue::boolean(true));
        QTest::newRow("ecma array") << hex("08 00000001 0001 6b 01 01 000009") << ecma << true;
        // The double holds the milliseconds, and two further bytes hold a time zone, written as
        // zero.
        QTest::newRow("date") << hex("0B 4272d3edfa400000 0000") << AmfValue::date(1293840000000.0) << true;
        QTest::newRow("xml document") << hex("0F 00000004 3c612f3e") << AmfValue::xml("<a/>") << true;
        // The four-byte length form is accepted for a text of any length, but a short text is
        // written back with marker 02, so the bytes differ.
        QTest::newRow("long string") << hex("0C 00000001 41") << str("A") << false;
        QTest::newRow("reference") << hex("0A 00000002 03 0001 61 05 000009 07 0001")
                                   << arr({obj({{"a", AmfValue::null()}}), obj({{"a", AmfValue::null()}})})
                                   // index 0 is the array itself, 1 the object
                                   << false;
        // 11 hands over to AMF3 for one value, here 04 05. Plain AMF0 has no integer marker, so
        // the writer cannot give these bytes back without being asked for AMF3.
        QTest::newRow("switch to amf3") << hex("11 04 05") << AmfValue::integer(5) << false;
    }

    void amf0()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(AmfValue, value);
        QFETCH(bool, writesSame);
        QString error;
        const auto decoded = Amf0Reader::decodeAll(bytes, &error);
        // A failed check leaves the slot at once, so the lines below may dereference the result.
        // The reader's own error text becomes the failure message.
        QVERIFY2(decoded, qPrintable(error));
        QCOMPARE(decoded->size(), size_t(1));
        QVERIFY2(decoded->front() == value, qPrintable(describe(decoded->front())));
        if (writesSame)
            QCOMPARE(Amf0Writer::encode(value).toHex(' '), bytes.toHex(' '));
    }

    void amf0Malformed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("truncated number") << hex("00 3FF000");
        // The length promises five bytes and two follow.
        QTest::newRow("string past the end") << hex("02 0005 6162");
        QTest::newRow("unknown marker") << hex("0D");
        QTest::newRow("reserved movieclip") << hex("04");
        // Nothing has been read yet that a reference could name, so even index 0 is out of range.
        QTest::newRow("reference out of range") << hex("07 0000");
        // The input ends after the member "a", where another name or the empty closing name is
        // due.
        QTest::newRow("object without end") << hex("03 0001 61 05");
        // After an empty name only 09 may follow; 08 is a valid marker elsewhere but does not
        // close an object.
        QTest::newRow("bad end marker") << hex("03 0000 08");
        // The count claims 2,147,483,647 items while a single byte is left.
        QTest::newRow("strict array count past the end") << hex("0A 7FFFFFFF 05");
        // A length of FFFFFFFF would be -1 in a signed 32-bit integer, so this row also covers a
        // length that changes sign.
        QTest::newRow("long string past the end") << hex("0C FFFFFFFF 41");
        // The AMF3 string claims five bytes (0B is 5 << 1 | 1) and has one. The failure must come
        // out through the AMF0 reader, with its error text.
        QTest::newRow("bad amf3 inside") << hex("11 06 0B 61");
        QByteArray deep;
        // Each round opens an object whose member "a" holds the next one, which gives 200 levels.
        for (int i = 0; i < 200; ++i)
            deep += hex("03 0001 61");
        QTest::newRow("nesting too deep") << deep;
    }

    void amf0Malformed()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(!Amf0Reader::decodeAll(bytes, &error));
        QVERIFY(!error.isEmpty());
    }

    void amf0WithAmf3Values()
    {
        // Simple values stay AMF0; records go through the switch marker as AMF3.
        QCOMPARE(Amf0Writer::encode(str("ab"), true), hex("02 0002 6162"));
        // An integer outside a record is written as a double, so 3 becomes 4008000000000000 even
        // when AMF3 is allowed.
        QCOMPARE(Amf0Writer::encode(AmfValue::integer(3), true), hex("00 4008000000000000"));
        // After the switch 11 comes an AMF3 object (0A): 0B announces inline traits with dynamic
        // members and no fixed ones, 01 is the empty class name, 03 61 is the name "a", 04 01 the
        // integer 1, and the last 01 is the empty name that ends the members.
        QCOMPARE(Amf0Writer::encode(obj({{"a", AmfValue::integer(1)}}), true), hex("11 0A 0B 01 03 61 04 01 01"));
        // XML takes the switch as well, though it is no record; without the flag it is written
        // with the AMF0 marker 0F.
        QCOMPARE(Amf0Writer::encode(AmfValue::xml("<a/>"), true), hex("11 0B 09 3c612f3e"));
    }

    void amf3_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<AmfValue>("value");
        QTest::addColumn<bool>("writesSame");

        QTest::newRow("undefined") << hex("00") << AmfValue() << true;
        QTest::newRow("null") << hex("01") << AmfValue::null() << true;
        QTest::newRow("false") << hex("02") << AmfValue::boolean(false) << true;
        QTest::newRow("true") << hex("03") << AmfValue::boolean(true) << true;
        // AMF3 integers take one to four bytes. The first three bytes give seven bits each, with
        // the high bit meaning that more follows, and a fourth gives all eight, 29 bits in total.
        // The rows sit on both sides of each change of length: 127 is 7F, while 128 is 81 00, that
        // is 1 * 128 + 0.
        QTest::newRow("int 0") << hex("04 00") << AmfValue::integer(0) << true;
        QTest::newRow("int 127") << hex("04 7F") << AmfValue::integer(127) << true;
        QTest::newRow("int 128") << hex("04 81 00") << AmfValue::integer(128) << true;
        QTest::newRow("int 16383") << hex("04 FF 7F") << AmfValue::integer(16383) << true;
        QTest::newRow("int 16384") << hex("04 81 80 00") << AmfValue::integer(16384) << true;
        QTest::newRow("int 2097151") << hex("04 FF FF 7F") << AmfValue::integer(2097151) << true;
        QTest::newRow("int 2097152") << hex("04 80 C0 80 00") << AmfValue::integer(2097152) << true;
        QTest::newRow("int max") << hex("04 BF FF FF FF") << AmfValue::integer(268435455) << true;
        // The 29 bits are read as two's complement: all ones is -1, and the top bit alone (C0 80
        // 80 00) is -2^28.
        QTest::newRow("int -1") << hex("04 FF FF FF FF") << AmfValue::integer(-1) << true;
        QTest::newRow("int min") << hex("04 C0 80 80 00") << AmfValue::integer(-268435456) << true;
        // 2^28 is one more than the largest 29-bit signed integer, so it can only travel as a
        // double.
        QTest::newRow("2^28 as double") << hex("05 41B0000000000000") << AmfValue::number(268435456) << false;
        QTest::newRow("double") << hex("05 3FF8000000000000") << AmfValue::number(1.5) << true;
        QTest::newRow("string") << hex("06 05 6162") << str("ab") << true;
        QTest::newRow("empty string") << hex("06 01") << str("") << true;
        // The low bit of a length tells inline text from a reference. 05 is two bytes inline (2 <<
        // 1 | 1), and the final 00 refers to string 0, the "ab" just read.
        QTest::newRow("string reference") << hex("09 05 01 06 05 6162 06 00") << arr({str("ab"), str("ab")}) << true;
        QTest::newRow("date") << hex("08 01 0000000000000000") << AmfValue::date(0) << true;
        QTest::newRow("xml") << hex("0B 09 3c612f3e") << AmfValue::xml("<a/>") << true;
        // Markers 07 and 0B both decode to the same kind of XML value, and the writer uses 0B, as
        // the row above shows.
        QTest::newRow("xml document") << hex("07 09 3c612f3e") << AmfValue::xml("<a/>") << false;
        QTest::newRow("dense array") << hex("09 05 01 04 01 04 02")
                                     << arr({AmfValue::integer(1), AmfValue::integer(2)}) << true;
        AmfValue assoc = AmfValue::array();
        assoc.setProperty("x", AmfValue::integer(1));
        // 01 says there are no dense items. The named members come before the dense part and end
        // with an empty name, which is why dense arrays also carry an 01 after their count.
        QTest::newRow("associative array") << hex("09 01 03 78 04 01 01") << assoc << true;
        QTest::newRow("anonymous object") << hex("0A 0B 01 03 61 04 01 01") << obj({{"a", AmfValue::integer(1)}})
                                          << true;
        // The second object repeats nothing: 01 after its marker refers to traits 0, 00 to string
        // 0 ("a"), and only the value 2 is new.
        QTest::newRow("traits and name by reference")
            << hex("09 05 01 0A 0B 01 03 61 04 01 01 0A 01 00 04 02 01")
            << arr({obj({{"a", AmfValue::integer(1)}}), obj({{"a", AmfValue::integer(2)}})}) << true;
        // The outer array takes object index 0 as soon as it is opened, so its first item is index
        // 1, and 02 (1 << 1) refers to that item.
        QTest::newRow("object reference") << hex("09 05 01 0A 0B 01 01 0A 02") << arr({obj({}), obj({})}) << false;
        // 13 is binary 1 0011: inline object, inline traits, not dynamic, one sealed member. The
        // name comes with the traits, the value follows alone, and no empty name closes the
        // object.
        QTest::newRow("sealed typed object") << hex("0A 13 07 466f6f 03 78 04 05")
                                             << obj({{"x", AmfValue::integer(5)}}, "Foo") << false;
        QTest::newRow("byte array") << hex("0C 05 0102") << AmfValue::byteArray(hex("0102")) << true;
        // Vector items are plain four-byte integers, not the variable-length kind, and the 00
        // before them says the vector's length is not fixed. The result is an ordinary array, so
        // writing it gives another form.
        QTest::newRow("int vector") << hex("0D 05 00 00000001 FFFFFFFF")
                                    << arr({AmfValue::integer(1), AmfValue::integer(-1)}) << false;
    }

    void amf3()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(AmfValue, value);
        QFETCH(bool, writesSame);
        QString error;
        const auto decoded = Amf3Reader::decode(bytes, &error);
        QVERIFY2(decoded, qPrintable(error));
        QVERIFY2(*decoded == value, qPrintable(describe(*decoded)));
        if (writesSame)
            QCOMPARE(Amf3Writer::encode(value).toHex(' '), bytes.toHex(' '));
    }

    void amf3Malformed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The high bit of 81 promises another byte that does not come.
        QTest::newRow("truncated integer") << hex("04 81");
        QTest::newRow("string past the end") << hex("06 0B 61");
        QTest::newRow("string reference out of range") << hex("06 02");
        QTest::newRow("object reference out of range") << hex("0A 00");
        // 05 is binary 101: an inline object whose traits are a reference to index 1, while none
        // have been read.
        QTest::newRow("traits reference out of range") << hex("0A 05");
        // The 07 marks the class "A" as externalizable. Such a body has a layout only its class
        // knows, so the reader cannot even skip it.
        QTest::newRow("externalizable") << hex("0A 07 03 41");
        // This is a complete, empty dictionary; it is refused for its kind, not for missing bytes.
        QTest::newRow("dictionary") << hex("11 01 00");
        QTest::newRow("unknown marker") << hex("20");
        // FF FF FF 01 decodes to 536,870,657, which after dropping the low bit claims 268,435,328
        // items. Nothing follows the empty name.
        QTest::newRow("array count past the end") << hex("09 FF FF FF 01 01");
        QTest::newRow("object without end") << hex("0A 0B 01 03 61 04 01");
        // 0B claims five doubles, or 40 bytes, and two are left.
        QTest::newRow("double vector past the end") << hex("0F 0B 00 3FF0");
        QByteArray deep;
        for (int i = 0; i < 200; ++i)
            deep += hex("09 03 01");
        QTest::newRow("nesting too deep") << deep;
    }

    void amf3Malformed()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(!Amf3Reader::decode(bytes, &error));
        QVERIFY(!error.isEmpty());
    }

    void referenceBombIsRefused()
    {
        // An array whose items all refer back to one ten-thousand-item array: a small input
        // that would expand into a hundred million values.
        QByteArray bomb = hex("09");
        // One item for the inner array and 10,000 references to it.
        Amf3Writer::writeU29(bomb, (10001 << 1) | 1);
        bomb += hex("01 09");
        Amf3Writer::writeU29(bomb, (10000 << 1) | 1);
        // The 01 ends the named part, and each further 01 is a null item.
        bomb += hex("01") + QByteArray(10000, '\x01');
        for (int i = 0; i < 10000; ++i)
            bomb += hex("09 02");
        QString error;
        QVERIFY(!Amf3Reader::decode(bomb, &error));
        // The exact text matters here, since an input refused for a mistake in its bytes would
        // also give an error.
        QCOMPARE(error, QStringLiteral("value too large"));
    }

    // An array of `count` items that stand for one text of `length` characters (inline the
    // first time, by reference after): a string, a record holding it, or a record whose one
    // member name it is.
    static QByteArray repeatedText(const QByteArray& kind, int count, int length)
    {
        // The references below rely on fixed table positions, so the order in which the bytes
        // first name each text, record and trait must not change.
        const QByteArray text(length, 'k');
        QByteArray inlineText;
        Amf3Writer::writeU29(inlineText, (quint32(length) << 1) | 1);
        inlineText += text;
        QByteArray bytes = hex("09");
        Amf3Writer::writeU29(bytes, (quint32(count) << 1) | 1);
        bytes += hex("01");
        if (kind == "string") {
            bytes += hex("06") + inlineText;
            bytes += hex("06 00").repeated(count - 1);  // string 0
        } else if (kind == "record") {
            // 0A 13 01 opens a nameless record with one sealed member, and 03 73 names it "s". The
            // later items refer to the whole record.
            bytes += hex("0A 13 01 03 73 06") + inlineText;  // {s: text}
            bytes += hex("0A 02").repeated(count - 1);       // object 1 (0 is the array)
        } else {
            // The text is now the name in the traits. Later records reuse traits 0 and bring only
            // their null value, yet each stands for the full name again.
            bytes += hex("0A 13 01") + inlineText + hex("01");  // {text: null}
            bytes += hex("0A 01 01").repeated(count - 1);       // traits 0, null
        }
        return bytes;
    }

    void referencesAreChargedForTheTextTheyStandFor_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("read");
        // Each item stands for 64 Ki characters (the record's one-letter name included), so
        // 64 of them come exactly to the budget.
        const int fit = int(AmfReader::MaxText / 65536);
        for (const char* kind : {"string", "record", "member name"}) {
            QTest::addRow("%s references up to the budget", kind) << QByteArray(kind) << fit << true;
            QTest::addRow("%s references past the budget", kind) << QByteArray(kind) << fit + 1 << false;
        }
    }
    // 24,000 references to one 256 KB string (a 550 KB message) once became 163 MB of lines.
    void referencesAreChargedForTheTextTheyStandFor()
    {
        QFETCH(QByteArray, kind);
        QFETCH(int, count);
        QFETCH(bool, read);
        // A record is also charged for its name "s", so its text is one shorter: 65,535 + 1 =
        // 65,536.
        const int length = kind == "record" ? 65535 : 65536;
        QString error;
        const auto value = Amf3Reader::decode(repeatedText(kind, count, length), &error);
        QCOMPARE(bool(value), read);
        if (!read) {
            QCOMPARE(error, QStringLiteral("text too long"));
            return;
        }
        QCOMPARE(value->items().size(), size_t(count));
        // The size counts a referenced text once for each item that stands for it, which is why it
        // reaches the budget although the text was sent once.
        QCOMPARE(value->textSize(), AmfReader::MaxText);
        // Equal data pointers show that the strings share one buffer; equal contents alone would
        // not.
        if (kind == "string")  // one text, shared by every item
            QCOMPARE(value->items().back().toString().constData(), value->items().front().toString().constData());
    }

    // The text of AMF0 values counts against the same budget as AMF3 text, across all the values
    // of one read (a command's arguments) and across the switch to AMF3 inside it.
    void amf0TextIsChargedToTheTextBudget_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("read");
        // Keeps the low eight bits of each value, so callers can pass a number shifted right
        // without masking it.
        const auto bytesOf = [](std::initializer_list<quint32> values) {
            QByteArray bytes;
            for (quint32 value : values)
                bytes += char(value & 0xFF);
            return bytes;
        };
        // Long strings (0C) and XML documents (0F) have the same layout, a four-byte length and
        // then the text, so the marker is a parameter.
        const auto longString = [&](char marker, qsizetype length) {
            const quint32 n = quint32(length);
            return QByteArray(1, marker) + bytesOf({n >> 24, n >> 16, n >> 8, n}) + QByteArray(length, 'x');
        };
        // The length field has two bytes, so `length` must not exceed 65,535.
        const auto shortString = [&](qsizetype length) {
            const quint32 n = quint32(length);
            return QByteArray(1, '\x02') + bytesOf({n >> 8, n}) + QByteArray(length, 'x');
        };
        const qsizetype quarter = AmfReader::MaxText / 4;
        QTest::newRow("long strings up to the budget") << longString('\x0C', quarter).repeated(4) << true;
        QTest::newRow("long strings past the budget") << longString('\x0C', quarter).repeated(4) + longString('\x0C', 1)
                                                      << false;
        QTest::newRow("one long string past the budget") << longString('\x0C', AmfReader::MaxText + 1) << false;
        QTest::newRow("XML documents past the budget") << longString('\x0F', quarter).repeated(4) + longString('\x0F', 1)
                                                       << false;
        // The division rounds down, so this many full-length strings stay just within the budget
        // and one more goes past it.
        const int strings = int(AmfReader::MaxText / 65535);
        QTest::newRow("strings up to the budget") << shortString(65535).repeated(strings) << true;
        QTest::newRow("strings past the budget") << shortString(65535).repeated(strings + 1) << false;
        // 0x11 switches to AMF3 for one value: a string of `quarter` characters.
        QByteArray amf3 = QByteArray(1, '\x11') + QByteArray(1, '\x06');
        const quint32 header = quint32(quarter) << 1 | 1;  // fits the four bytes of a U29
        amf3 += bytesOf({0x80 | (header >> 22), 0x80 | ((header >> 15) & 0x7F), 0x80 | ((header >> 8) & 0x7F), header});
        amf3 += QByteArray(quarter, 'x');
        // Three quarters in AMF0 and one in AMF3 fill the budget exactly, so the last single
        // character is refused only if both readers charge the same count.
        QTest::newRow("long strings and an AMF3 string past the budget")
            << longString('\x0C', quarter).repeated(3) + amf3 + longString('\x0C', 1) << false;
    }
    void amf0TextIsChargedToTheTextBudget()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, read);
        QString error;
        const auto values = Amf0Reader::decodeAll(bytes, &error);
        QCOMPARE(bool(values), read);
        if (!read)
            QCOMPARE(error, QStringLiteral("text too long"));
    }

    void manyMembersAreHashedAndSharedNotCopied()
    {
        // An object of 99,000 members: each found directly; a later duplicate name replaces the
        // value and keeps the place.
        QByteArray many = hex("03");
        for (int i = 0; i < 99000; ++i) {
            const QByteArray name = "m" + QByteArray::number(i);
            many += '\0';
            // The longest name, "m98999", has six characters, so the high length byte above stays
            // zero and one char holds the rest.
            many += char(name.size());
            many += name + hex("00") + QByteArray(8, '\0');
        }
        many += hex("0002 6D30 02 0001 7A 000009");  // "m0": "z" again
        const auto values = Amf0Reader::decodeAll(many);
        QVERIFY(values && values->size() == 1);
        const AmfValue& big = values->front();
        QCOMPARE(big.properties().size(), size_t(99000));
        QCOMPARE(big.property("m98999").toNumber(), 0.0);
        QCOMPARE(big.property("m0").toString(), QString("z"));
        QCOMPARE(big.properties().front().first, QString("m0"));

        // Items that refer to one object share its members instead of copying them.
        QByteArray refs = hex("09 07 01 0A 0B 01 03 61 04 01 01 0A 02 0A 02");
        const auto shared = Amf3Reader::decode(refs);
        QVERIFY(shared && shared->items().size() == 3);
        QCOMPARE(shared->items()[2].property("a").toInt(), 1);
        // Compares addresses, not contents: both items must return the same stored member list.
        QCOMPARE(&shared->items()[0].properties(), &shared->items()[2].properties());
        // Changing one copy leaves the others as they were.
        AmfValue changed = shared->items()[1];
        changed.setProperty("a", AmfValue::integer(2));
        QCOMPARE(shared->items()[1].property("a").toInt(), 1);
        QCOMPARE(changed.property("a").toInt(), 2);
    }

    // A record of a few members is walked and a larger one hashed: either way each name is
    // found, and setting a name again replaces its value in its place, across the change too.
    void membersAreFoundWhateverTheirCount_data()
    {
        QTest::addColumn<int>("count");
        for (int count : {1, 8, 9, 10, 40})
            QTest::addRow("%d members", count) << count;
    }
    void membersAreFoundWhateverTheirCount()
    {
        QFETCH(int, count);
        AmfValue record = AmfValue::object();
        for (int i = 0; i < count; ++i) {
            record.setProperty(QString::number(i), AmfValue::integer(i));
            // Setting "0" again after each new member tries replacement at every size the record
            // passes through. The last round leaves -(count - 1), so nine members end with -8.
            record.setProperty(QStringLiteral("0"), AmfValue::integer(-i));
        }
        for (int i = 1; i < count; ++i)
            record.setProperty(QString::number(i), AmfValue::integer(i * 10));
        QCOMPARE(record.properties().size(), size_t(count));
        QCOMPARE(record.property("0").toInt(), 1 - count);
        for (int i = 1; i < count; ++i) {
            QCOMPARE(record.properties()[i].first, QString::number(i));
            QCOMPARE(record.property(QString::number(i)).toInt(), i * 10);
        }
        QVERIFY(!record.has(QString::number(count)));
    }

    void datesOutOfRangeStayDates_data()
    {
        QTest::addColumn<double>("ms");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("-1e300") << -1e300;
    }
    void datesOutOfRangeStayDates()
    {
        QFETCH(double, ms);
        QByteArray bytes = hex("0B");
        bytes.append(QByteArray(8, '\0'));
        // Overwrites the eight bytes after the marker with the double in AMF0's byte order; they
        // must have been appended first.
        qToBigEndian(ms, bytes.data() + 1);
        bytes += hex("0000");
        const auto values = Amf0Reader::decodeAll(bytes);
        QVERIFY(values && values->front().type() == AmfValue::Type::Date);
        // Read through the conversions that used to cast the double unchecked.
        values->front().toString();
        values->front().toVariant();
        // A date whose milliseconds fit no integer, NaN included, reads as 0.
        QCOMPARE(values->front().toInt(), 0);
    }

    void roundTripsRecords()
    {
        AmfValue room = obj({{"user", str("玩家<1>")},
                             {"text", str("你好 & 再见")},
                             {"type", AmfValue::integer(1)},
                             {"list", arr({AmfValue::number(0.25), AmfValue::null(), AmfValue(), AmfValue::date(86400000)})},
                             {"xml", AmfValue::xml("<ds><ID>7</ID></ds>")}});
        const auto viaAmf3 = Amf3Reader::decode(Amf3Writer::encode(room));
        QVERIFY(viaAmf3 && *viaAmf3 == room);
        // Plain AMF0 has no integer type: the count comes back as a number.
        AmfValue room0 = room;
        room0.setProperty("type", AmfValue::number(1));
        const auto viaAmf0 = Amf0Reader::decodeAll(Amf0Writer::encode(room));
        QVERIFY(viaAmf0 && viaAmf0->front() == room0);
        // With AMF3 allowed the record goes through the switch marker and keeps its integer, so
        // the result is compared with the unchanged room.
        const auto switched = Amf0Reader::decodeAll(Amf0Writer::encode(room, true));
        QVERIFY(switched && switched->front() == room);
    }
};

// Starts a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(tst_Amf)
#include "tst_Amf.moc"
