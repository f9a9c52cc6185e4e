#include <QtTest>

#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"

namespace {

// `levels` elements, each inside the last, around one word.
QString deep(int levels)
{
    return QString("<a>").repeated(levels) + "x" + QString("</a>").repeated(levels);
}

} // namespace

// The one reader of outside XML: what it gives of a real reply, and what it refuses.
class tst_XmlDocument : public QObject {
    Q_OBJECT
private slots:
    void readsElementsAndTheirText()
    {
        const auto doc = XmlDocument::parse("<r><UserKey> k1 </UserKey><Detail><ds><ID>7</ID><Note>a<b>b</b>c</Note>"
                                            "<Blank> </Blank></ds><ds><ID>8</ID></ds></Detail><![CDATA[<x>]]></r>");
        QVERIFY(doc);
        const XmlElement root = doc->root();
        QCOMPARE(root.tagName(), QString("r"));
        QCOMPARE(root.firstChildElement("UserKey").text(), QString(" k1 "));
        const XmlElement ds = root.firstChildElement("Detail").firstChildElement("ds");
        QCOMPARE(ds.firstChildElement("Note").text(), QString("abc"));
        QCOMPARE(ds.firstChildElement("Blank").text(), QString(" "));
        QCOMPARE(ds.nextSiblingElement("ds").firstChildElement().text(), QString("8"));
        QVERIFY(ds.nextSiblingElement("ds").nextSiblingElement().isNull());
        // Missing elements chain into null ones with empty texts.
        QVERIFY(root.firstChildElement("None").firstChildElement("ds").text().isEmpty());
        QCOMPARE(doc->elementsByTagName("ID").size(), 2);
        QCOMPARE(doc->firstElementByTagName("ID").text(), QString("7"));
        QCOMPARE(root.text(), QString(" k1 7abc 8<x>"));
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("maxChars");
        QTest::addColumn<int>("maxDepth");
        QTest::newRow("empty") << "" << XmlDocument::DefaultMaxChars << XmlDocument::DefaultMaxDepth;
        QTest::newRow("not markup") << "error" << XmlDocument::DefaultMaxChars << XmlDocument::DefaultMaxDepth;
        QTest::newRow("unclosed") << "<a><b></a>" << XmlDocument::DefaultMaxChars << XmlDocument::DefaultMaxDepth;
        // Once a stack overflow (recursion per element) and a 66-second freeze (a DOM).
        QTest::newRow("100,000 deep") << deep(100000) << XmlDocument::DefaultMaxChars << XmlDocument::DefaultMaxDepth;
        QTest::newRow("one past the depth") << deep(5) << XmlDocument::DefaultMaxChars << 4;
        QTest::newRow("one past the length") << "<a>12345</a>" << qsizetype(11) << XmlDocument::DefaultMaxDepth;
        QTest::newRow("entity bomb") << "<!DOCTYPE a [<!ENTITY e \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">"
                                        "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
                                        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
                                        "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]><a>&h;&h;&h;</a>"
                                     << XmlDocument::DefaultMaxChars << XmlDocument::DefaultMaxDepth;
    }
    void refuses()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, maxChars);
        QFETCH(int, maxDepth);
        QString error;
        QVERIFY(!XmlDocument::parse(text, maxChars, maxDepth, &error));
        QVERIFY(!error.isEmpty());
    }

    void takesWhatFitsTheLimits()
    {
        QVERIFY(XmlDocument::parse(deep(4), XmlDocument::DefaultMaxChars, 4));
        QVERIFY(XmlDocument::parse("<a>1234</a>", 11));
    }
};

QTEST_GUILESS_MAIN(tst_XmlDocument)
#include "tst_XmlDocument.moc"
