// Text from outside in a label: however long, and whatever runs, tags and line breaks it holds,
// it is laid out cut to what a label shows.
#include <QTest>

#include "SkinTestKit.h"
#include "platform/ShownText.h"
#include "skins/TextLabel.h"

namespace {

const QString Ellipsis(ShownText::Ellipsis);

// How the label is set up: Plain and Html may use several lines, OneLine and Elided have one, and
// Elided also turns on the label's own shortening.
enum class Mode { Plain, Html, OneLine, Elided };

} // namespace

// Lets Qt Test store a Mode in a data column. It must stand outside the unnamed namespace, because
// the macro specialises a template of Qt's.
Q_DECLARE_METATYPE(Mode)

class tst_TextLabel : public QObject {
    Q_OBJECT

private slots:
    void init() { m_window = SkinTestKit::showWindow(QStringLiteral("#000000")); }
    void cleanup() { m_window.reset(); }

    void hostileTextIsCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Mode>("mode");
        // Fifty more than the limit. Each piece shows at least one character or break, so the
        // tagged texts are still too long once their tags are read as markup.
        const qsizetype pieces = ShownText::MaxUnits + 50;
        const QList<std::pair<const char*, QString>> families = {
            {"unbroken run", QStringLiteral("x").repeated(pieces)},
            {"spans", QStringLiteral("<b>x</b>").repeated(pieces)},
            {"colour spans", QStringLiteral("<font color=\"#ff0000\">x</font>").repeated(pieces)},
            {"line breaks", QStringLiteral("<br>").repeated(pieces)},
            {"words", QStringLiteral("word ").repeated(pieces)},
            {"guillemets", QString(pieces, QChar(0x2039))},
            {"pre and a run", QStringLiteral("<pre>") + QStringLiteral("x").repeated(pieces)},
        };
        for (const auto& [name, text] : families) {
            QTest::addRow("plain: %s", name) << text << Mode::Plain;
            QTest::addRow("html: %s", name) << text << Mode::Html;
        }
        // These rows pick texts by position: 0 is the unbroken run and 4 the words. A family added
        // before them would shift the indexes.
        QTest::newRow("one line: unbroken run") << families[0].second << Mode::OneLine;
        QTest::newRow("elided: unbroken run") << families[0].second << Mode::Elided;
        QTest::newRow("elided: words") << families[4].second << Mode::Elided;
    }
    void hostileTextIsCut()
    {
        QFETCH(QString, text);
        QFETCH(Mode, mode);
        TextLabel label(m_window.get());
        label.resize(600, 0);
        label.setMultiline(mode == Mode::Plain || mode == Mode::Html);
        label.setElide(mode == Mode::Elided);
        if (mode == Mode::Html)
            label.setHtmlText(text);
        else
            label.setText(text);
        label.show();

        const QString laid = SkinTestKit::laidText(label);
        QVERIFY(laid.endsWith(Ellipsis));
        // The one extra unit is the ellipsis put after the cut text.
        QVERIFY(laid.size() <= ShownText::MaxUnits + 1);
        // Cutting text to the limit does not count as truncation. The label reports it in the
        // elided rows, and must say false in the others although their text was cut too.
        QCOMPARE(label.isTruncated(), mode == Mode::Elided);
    }

private:
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(tst_TextLabel)
#include "tst_TextLabel.moc"
