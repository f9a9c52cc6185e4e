/*
 * Feeds XmlDocument::parse texts built by the helpers below and checks either the elements it
 * gives or the rule by which it refuses them. Each slot ending in _data fills a table, and Qt Test
 * runs the slot of the same name once for each of its rows. The limits are tried from both sides,
 * one past them in the refusing tests and exactly at them in the accepting one. The last test
 * parses a text while a reading of it is on offer, parses an equal copy that has none, and
 * compares the two results as strings.
 */
#include <QtTest>

#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"
#include "platform/XmlReadAhead.h"

namespace {

// `levels` elements, each inside the last, around one word.
QString deep(int levels)
{
    // deep(3) gives <a><a><a>x</a></a></a>, so the element depth equals the argument, with the
    // root counted as level one.
    return QString("<a>").repeated(levels) + "x" + QString("</a>").repeated(levels);
}

// `count` attributes with distinct names, as they stand in a start tag.
QString attributes(int count)
{
    QString text;
    // attributes(2) gives a0="" and a1="", each with a space before it, so the result can follow a
    // tag name or another attribute directly.
    for (int i = 0; i < count; ++i)
        text += QString(" a%1=\"\"").arg(i);
    return text;
}

// `count` namespace declarations, one per element, each inside the last.
QString declarations(int count)
{
    QString open;
    QString close;
    for (int i = 0; i < count; ++i) {
        // Each element uses the prefix it declares itself, so the text is well-formed at whatever
        // count it stops. With i = 0 this adds <p0:e xmlns:p0="u0">, since arg() replaces each %1
        // in the string.
        open += QString("<p%1:e xmlns:p%1=\"u%1\">").arg(i);
        // End tags go in at the front because the element opened last must close first: two
        // declarations end in </p1:e></p0:e>.
        close.prepend(QString("</p%1:e>").arg(i));
    }
    return open + close;
}

// The element and all below it, as the handles reach them: names, texts and links.
QString outline(const XmlElement& element)
{
    // text() already takes in the text of the elements below, so a word shows up again at each
    // level above it: <r>1<b>x</b></r> gives r{1x}(b{x}()). That repetition also tells apart
    // documents that differ in where a text sits. The recursion goes as deep as the document, so
    // the depth limit of the parse bounds it.
    QString text = element.tagName() + "{" + element.text() + "}(";
    for (XmlElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        text += outline(child);
    return text + ")";
}

// What a parse gave: the rule that refused the text, or the whole document.
QString outcome(const std::optional<XmlDocument>& doc, XmlDocument::Refusal rule)
{
    // The rule is read when there is no document; a parse that succeeded is described by its
    // outline alone.
    return doc ? outline(doc->root()) : QString("refused by rule %1").arg(int(rule));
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
        // Ends the test here if the parse failed, as the lines below dereference the optional.
        QVERIFY(doc);
        const XmlElement root = doc->root();
        QCOMPARE(root.tagName(), QString("r"));
        // Spaces around a text are kept, and so is a text made of one space, as Blank shows below.
        // Callers that want them gone must trim for themselves.
        QCOMPARE(root.firstChildElement("UserKey").text(), QString(" k1 "));
        const XmlElement ds = root.firstChildElement("Detail").firstChildElement("ds");
        QCOMPARE(ds.firstChildElement("Note").text(), QString("abc"));
        QCOMPARE(ds.firstChildElement("Blank").text(), QString(" "));
        // Without a name, firstChildElement() takes the first child of whatever name, here the ID
        // of the second ds.
        QCOMPARE(ds.nextSiblingElement("ds").firstChildElement().text(), QString("8"));
        QVERIFY(ds.nextSiblingElement("ds").nextSiblingElement().isNull());
        // Missing elements chain into null ones with empty texts.
        QVERIFY(root.firstChildElement("None").firstChildElement("ds").text().isEmpty());
        // The search goes through the whole tree in document order: both IDs lie three levels
        // below the root, in different ds elements.
        QCOMPARE(doc->elementsByTagName("ID").size(), 2);
        QCOMPARE(doc->firstElementByTagName("ID").text(), QString("7"));
        // The root's text joins the texts in document order: " k1 ", "7", "abc", the single space
        // of Blank, "8", and the character data, whose <x> counts as text and not as a tag.
        QCOMPARE(root.text(), QString(" k1 7abc 8<x>"));
    }

    void refuses_data()
    {
        using Rule = XmlDocument::Refusal;
        // Each row carries its own limits, so that the rule it names is the one broken and the
        // other limits leave room.
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("maxChars");
        QTest::addColumn<int>("maxDepth");
        QTest::addColumn<XmlDocument::Refusal>("rule");
        const qsizetype defaultChars = XmlDocument::DefaultMaxChars;
        const int defaultDepth = XmlDocument::DefaultMaxDepth;
        QTest::newRow("empty") << "" << defaultChars << defaultDepth << Rule::NotWellFormed;
        QTest::newRow("not markup") << "error" << defaultChars << defaultDepth << Rule::NotWellFormed;
        QTest::newRow("unclosed") << "<a><b></a>" << defaultChars << defaultDepth << Rule::NotWellFormed;
        // Once a stack overflow (recursion per element) and a 66-second freeze (a DOM).
        QTest::newRow("100,000 deep") << deep(100000) << defaultChars << defaultDepth << Rule::TooDeep;
        // Five levels against a limit of four, the nearest text that must fail;
        // takesWhatFitsTheLimits has four against four.
        QTest::newRow("one past the depth") << deep(5) << defaultChars << 4 << Rule::TooDeep;
        // The text has 12 characters: 3 for the start tag, 5 digits and 4 for the end tag.
        QTest::newRow("one past the length") << "<a>12345</a>" << qsizetype(11) << defaultDepth << Rule::TooLong;
        // Sixteen references at each of three steps make h stand for 4096 copies of e, and the
        // element asks for h three times. The text as written is short, so the expected refusal is
        // for declaring entities at all, not for length.
        QTest::newRow("entity bomb") << "<!DOCTYPE a [<!ENTITY e \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">"
                                        "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
                                        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
                                        "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]><a>&h;&h;&h;</a>"
                                     << defaultChars << defaultDepth << Rule::MarkupDeclaration;
        // Each attribute was checked against every earlier one: 80,000 on one element took 18
        // seconds. Each prefix was looked up through every declaration: 120,000 took 25.
        const qsizetype chars = XmlDocument::DefaultMaxChars;
        // declarations() nests one element for each declaration, so the depth limit has to lie
        // above the namespace cap, or those rows would be refused as too deep instead.
        const int depth = 1000;
        const int tooMany = XmlDocument::MaxAttributes + 1;
        QTest::newRow("one attribute past the cap") << "<r" + attributes(tooMany) + "/>" << chars << depth
                                                    << Rule::TooManyAttributes;
        // q and z count too, hence tooMany - 2 generated ones. A scan that ended the tag at the
        // first '>' or paired the wrong quotes would miss the attributes that follow.
        QTest::newRow("'>' in a value hides no attribute")
            << "<r q='>\"' z=\">'\"" + attributes(tooMany - 2) + "/>" << chars << depth << Rule::TooManyAttributes;
        // The lone quote must not be taken for the start of a value, which would swallow the start
        // tag after the comment. The next two rows ask the same of character data and of an
        // instruction.
        QTest::newRow("quote in a comment hides no attribute")
            << "<r><!-- \" --><e" + attributes(tooMany) + "/></r>" << chars << depth << Rule::TooManyAttributes;
        QTest::newRow("quote in character data hides no attribute")
            << "<r><![CDATA[ ' ]]><e" + attributes(tooMany) + "/></r>" << chars << depth << Rule::TooManyAttributes;
        QTest::newRow("quote in an instruction hides no attribute")
            << "<?xml version=\"1.0\"?><r><?do \" ?><e" + attributes(tooMany) + "/></r>" << chars << depth
            << Rule::TooManyAttributes;
        // Past the first slice the parser is handed, the screen still sees every tag.
        QTest::newRow("attributes past the cap far into the text")
            << "<r>" + QString("<e/>").repeated(100000) + "<e" + attributes(tooMany) + "/></r>" << chars << depth
            << Rule::TooManyAttributes;
        // Each element holds a single declaration, so this cap is on declarations added up over
        // nested elements, not on those of one element.
        QTest::newRow("one namespace declaration past the cap")
            << declarations(XmlDocument::MaxNamespaceDeclarations + 1) << chars << depth << Rule::TooManyNamespaces;
        // The default namespace on r and the full number of prefixed ones inside it come to one
        // past the cap.
        QTest::newRow("default namespaces count") << "<r xmlns=\"u\">" + declarations(XmlDocument::MaxNamespaceDeclarations)
                + "</r>" << chars << depth << Rule::TooManyNamespaces;
        // Defaults declared for an element would land on each of its copies.
        QTest::newRow("document type with attribute defaults")
            << "<!DOCTYPE r [<!ATTLIST e a CDATA 'x' b CDATA 'y'>]><r><e/></r>" << chars << depth
            << Rule::MarkupDeclaration;
    }
    void refuses()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, maxChars);
        QFETCH(int, maxDepth);
        // No row expects None, so a parse that refused without reporting its rule would fail the
        // comparison below.
        XmlDocument::Refusal rule = XmlDocument::Refusal::None;
        QVERIFY(!XmlDocument::parse(text, maxChars, maxDepth, &rule));
        QTEST(rule, "rule");
    }

    // A reader that caps its rows stops reading where the first row past the cap begins: what
    // comes after it, broken as it is here, is never read.
    void stopsAtTheRowCap_data()
    {
        // An empty rowName makes the root's children the rows; a name makes rows of the elements
        // called that, at whatever depth. cutRows chooses what happens at the row past the cap:
        // the document ends before it, or the parse is refused.
        QTest::addColumn<QString>("rowName");
        QTest::addColumn<bool>("cutRows");
        QTest::addColumn<QString>("text");
        QTest::addColumn<XmlDocument::Refusal>("rule");
        // What the cut document holds: its rows' texts, in order.
        QTest::addColumn<QStringList>("rows");
        // Holds a repeated attribute, an end tag that matches nothing and a hundred unclosed
        // elements. Had the parser gone into it, the result would be NotWellFormed rather than
        // what the rows expect.
        const QString broken = "<x a='1' a='2'></y>" + QString("<z>").repeated(100);
        // The root is left open, so each row decides whether the text closes properly or runs on
        // into the broken part.
        const QString threeRows = "<r><ds>1</ds><ds>2</ds><ds>3</ds>";
        QTest::newRow("root's children, at the cap") << "" << false << threeRows + "</r>" << XmlDocument::Refusal::None
                                                     << QStringList{"1", "2", "3"};
        QTest::newRow("root's children, one past") << "" << false << threeRows + "<ds>4</ds>" + broken
                                                   << XmlDocument::Refusal::TooManyRows << QStringList();
        QTest::newRow("root's children, cut") << "" << true << threeRows + "<ds>4</ds>" + broken
                                              << XmlDocument::Refusal::None << QStringList{"1", "2", "3"};
        // Rows inside rows count on their own. The second row has the text "23" because it
        // contains the third, "3", and the fourth begins past the cap of three. The cut document
        // is usable although r was never closed.
        QTest::newRow("named rows at any depth, cut")
            << "ds" << true << "<r><t><ds>1</ds></t><ds>2<ds>3</ds></ds><ds>4" + broken << XmlDocument::Refusal::None
            << QStringList{"1", "23", "3"};
        QTest::newRow("named rows, one past") << "ds" << false << "<r><t><ds>1</ds><ds>2</ds></t><u/><ds>3</ds><ds>4"
                                                                      + broken
                                              << XmlDocument::Refusal::TooManyRows << QStringList();
        // Far past the first slice the parser is handed; the screen stops short of the tail too.
        QTest::newRow("one past, deep into the text")
            << "" << false << "<r>" + QString("<ds/>").repeated(2) + "<!-- " + QString("c").repeated(200000) + " -->"
                   + "<ds/><ds/>" + broken + "<!-- " + QString("c").repeated(200000) + " --><!DOCTYPE q>"
            << XmlDocument::Refusal::TooManyRows << QStringList();
    }
    void stopsAtTheRowCap()
    {
        QFETCH(QString, rowName);
        QFETCH(bool, cutRows);
        QFETCH(QString, text);
        XmlDocument::Limits limits;
        limits.maxRows = 3;
        limits.rowName = rowName;
        limits.cutRows = cutRows;
        // Starts at a value that no row expects, so a successful parse must write None itself for
        // the test to pass.
        XmlDocument::Refusal rule = XmlDocument::Refusal::TooLong;
        const auto doc = XmlDocument::parse(text, limits, &rule);
        QTEST(rule, "rule");
        QCOMPARE(bool(doc), rule == XmlDocument::Refusal::None);
        QStringList rows;
        // Asks for ds even where rowName is empty, since the root's children in those rows are all
        // named ds. A refused text leaves the list empty, as its row expects.
        if (doc)
            for (const XmlElement& row : doc->elementsByTagName("ds"))
                rows << row.text();
        QTEST(rows, "rows");
    }

    void takesWhatFitsTheLimits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("maxChars");
        QTest::addColumn<int>("maxDepth");
        // How deep the first children go, and the innermost one's name.
        QTest::addColumn<int>("levels");
        QTest::addColumn<QString>("innermost");
        const qsizetype chars = XmlDocument::DefaultMaxChars;
        const int depth = 1000;
        const int most = XmlDocument::MaxAttributes;
        // From here on the texts sit exactly on a limit: four levels of four, and then 3 + 4 + 4 =
        // 11 characters of 11.
        QTest::newRow("at the depth") << deep(4) << chars << 4 << 4 << "a";
        QTest::newRow("at the length") << "<a>1234</a>" << qsizetype(11) << XmlDocument::DefaultMaxDepth << 1 << "a";
        // Two elements with the full number each show that the attribute cap starts afresh for
        // each element.
        QTest::newRow("the most attributes, on each element")
            << "<r" + attributes(most) + "><e" + attributes(most) + "/></r>" << chars << depth << 2 << "e";
        QTest::newRow("'>' and quotes inside values")
            << "<r q='>\"' z=\">'\"" + attributes(most - 2) + "><e/></r>" << chars << depth << 2 << "e";
        // What looks like a tag here is one past the cap, but it lies in a comment, character data
        // and an instruction. None of it becomes an element, so r stays the innermost at level
        // one.
        QTest::newRow("attributes in a comment, character data and an instruction")
            << "<r><!-- <e" + attributes(most + 1) + "/> --><![CDATA[<e" + attributes(most + 1) + "/>]]><?do <e"
                + attributes(most + 1) + "/> ?></r>"
            << chars << depth << 1 << "r";
        // The innermost element is written with a prefix, as p0:e is, yet its tagName() is
        // expected to be plain "e".
        QTest::newRow("the most namespace declarations")
            << declarations(XmlDocument::MaxNamespaceDeclarations) << chars << depth
            << XmlDocument::MaxNamespaceDeclarations << "e";
    }
    void takesWhatFitsTheLimits()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, maxChars);
        QFETCH(int, maxDepth);
        XmlDocument::Refusal rule = XmlDocument::Refusal::None;
        const auto doc = XmlDocument::parse(text, maxChars, maxDepth, &rule);
        QVERIFY2(doc, qPrintable(QString("refused by rule %1").arg(int(rule))));
        int levels = 0;
        XmlElement innermost;
        // Follows first children until a null element; innermost keeps the last one that was not
        // null.
        for (XmlElement e = doc->root(); !e.isNull(); e = e.firstChildElement()) {
            ++levels;
            innermost = e;
        }
        QTEST(levels, "levels");
        QTEST(innermost.tagName(), "innermost");
    }

    // A reply read ahead on another thread is not read again by its handler's parse, which
    // gives all the same what a reading of its own gives, whatever limits it asks for.
    void aTextReadAheadParsesAsItsOwnReading_data()
    {
        QTest::addColumn<QString>("text");
        const QString broken = "<x a='1' a='2'></y>" + QString("<z>").repeated(100);
        QTest::newRow("rows") << "<r><ds>1<b>x</b></ds>t<ds>2</ds><ds>3</ds><ds>4</ds><u/></r>";
        QTest::newRow("rows with a broken tail") << "<r><t><ds>1</ds></t>a<ds>2<ds>3</ds></ds><ds>4</ds><ds>5" + broken;
        QTest::newRow("rows past a slice") << "<r>" + QString("<ds>1</ds>").repeated(20000) + "</r>";
        QTest::newRow("one level past the shallow limit") << deep(4);
        QTest::newRow("deep") << deep(XmlDocument::DefaultMaxDepth);
        // With r around it, this nests to DefaultMaxDepth + 2. The default limit refuses it, the
        // deeper one tried below (+ 8) takes it, and a cut after one row ends before the deep part
        // begins.
        QTest::newRow("too deep") << "<r><ds/><ds/>" + deep(XmlDocument::DefaultMaxDepth + 1) + "</r>";
        QTest::newRow("screened far into the text")
            << "<r>" + QString("<ds/>").repeated(30000) + "<e" + attributes(XmlDocument::MaxAttributes + 1) + "/></r>";
        QTest::newRow("document type") << "<!DOCTYPE r><r><ds/></r>";
        QTest::newRow("the root as a row") << "<ds><ds/></ds>";
        QTest::newRow("not markup") << "1,1,1,";
        QTest::newRow("empty") << "";
        QTest::newRow("longer than the default limits") << "<r>" + QString("x").repeated(XmlDocument::DefaultMaxChars) + "</r>";
    }
    void aTextReadAheadParsesAsItsOwnReading()
    {
        QFETCH(QString, text);
        const XmlReadAhead ahead(text);
        // Puts the reading on offer to the parses below while this object lives. It is declared
        // after the reading, so it goes first and the offer never outlasts what it points to.
        const XmlReadAhead::Offer offer(ahead);
        QList<XmlDocument::Limits> all;
        // Twelve combinations of row name, cutting and row cap; the four limits appended further
        // down bring it to sixteen for each text.
        for (const QString& rowName : {QString(), QString("ds")})
            for (const bool cutRows : {false, true})
                for (const int maxRows : {0, 1, 3}) {
                    XmlDocument::Limits limits;
                    limits.rowName = rowName;
                    limits.cutRows = cutRows;
                    limits.maxRows = maxRows;
                    all << limits;
                }
        // One level short of the deep(4) text, so a reading made with the default depth must still
        // lead to a refusal here.
        XmlDocument::Limits shallow;
        shallow.maxDepth = 3;
        XmlDocument::Limits deeper;
        deeper.maxDepth = XmlDocument::DefaultMaxDepth + 8;
        // Splits the table's texts: deep(4) has 29 characters and fits, while the first row's text
        // has 60 and does not.
        XmlDocument::Limits shorter;
        shorter.maxChars = 40;
        all << XmlDocument::Limits() << shallow << deeper << shorter;
        for (const XmlDocument::Limits& limits : all) {
            // One table row runs through all the limits, so a failure message has to name the
            // limits it happened with.
            const QString what = QString("rows %1 of '%2'%3, depth %4, length %5")
                                     .arg(limits.maxRows).arg(limits.rowName, limits.cutRows ? " cut" : "")
                                     .arg(limits.maxDepth).arg(limits.maxChars);
            // Only a reading that can stand for this parse is taken: not one made for a deeper
            // limit or past the default length, and never one of another text alike.
            const bool stands = limits.maxDepth <= XmlDocument::DefaultMaxDepth
                                && text.size() <= XmlDocument::DefaultMaxChars;
            QVERIFY2((XmlReadAhead::offeredFor(text, limits) == &ahead) == stands, qPrintable(what));
            // This constructor copies the characters into a buffer of its own. A plain assignment
            // would share the buffer with text and could not show that the offer goes by the very
            // text and not by its content.
            const QString alike(text.constData(), text.size());
            // The empty text is excepted, as empty QStrings can share one static buffer.
            QVERIFY(text.isEmpty() || !XmlReadAhead::offeredFor(alike, limits));
            XmlDocument::Refusal walked = XmlDocument::Refusal::None;
            XmlDocument::Refusal read = XmlDocument::Refusal::None;
            const QString fromAhead = outcome(XmlDocument::parse(text, limits, &walked), walked);
            QCOMPARE(outcome(XmlDocument::parse(alike, limits, &read), read), fromAhead);
            // Compared separately because an outline says nothing about the rule reported with it.
            QVERIFY2(walked == read, qPrintable(what));
        }
    }
};

QTEST_GUILESS_MAIN(tst_XmlDocument)
#include "tst_XmlDocument.moc"
