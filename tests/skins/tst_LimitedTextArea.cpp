// An editable area with a character limit: a paste is cut to the room left before it reaches
// the text, typing past the limit is left out, and a character is never split in two.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextCursor>

#include "SkinTestKit.h"
#include "skins/LimitedTextArea.h"

class tst_LimitedTextArea : public QObject {
    Q_OBJECT

private slots:
    void init() { m_window = SkinTestKit::showWindow(QStringLiteral("#000000")); }
    void cleanup() { m_window.reset(); }

    void pasteIsCutToTheRoomLeft_data()
    {
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectionStart");  // the selection runs to the end; -1: the cursor is at the end
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::newRow("a megabyte into an empty area") << 50 << "" << -1 << QString(1 << 20, u'x') << QString(50, u'x');
        QTest::newRow("what fits of a paste") << 6 << "abc" << -1 << "defgh" << "abcdef";
        QTest::newRow("a selection makes room") << 6 << "abcdef" << 2 << "XYZW" << "abXYZW";
        QTest::newRow("nothing into a full area") << 6 << "abcdef" << -1 << "x" << "abcdef";
        QTest::newRow("a pair of surrogates stays whole") << 3 << "" << -1 << "ab😀" << "ab";
        QTest::newRow("a paste that fits stays whole") << 50 << "记事" << -1 << "：5号金水" << "记事：5号金水";
    }
    void pasteIsCutToTheRoomLeft()
    {
        QFETCH(int, maxChars);
        QFETCH(QString, before);
        QFETCH(int, selectionStart);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        LimitedTextArea area(maxChars, m_window.get());
        area.show();
        area.setPlainText(before);
        QTextCursor cursor = area.textCursor();
        cursor.movePosition(QTextCursor::End);
        if (selectionStart >= 0)
            cursor.setPosition(selectionStart, QTextCursor::KeepAnchor);
        area.setTextCursor(cursor);
        int mostAdded = 0;
        connect(area.document(), &QTextDocument::contentsChange, this, [&mostAdded](int, int removed, int added) {
            mostAdded = std::max(mostAdded, added - removed);
        });

        QApplication::clipboard()->setText(pasted);
        area.paste();
        QCOMPARE(area.toPlainText(), after);
        // The text past the limit never reached the area, so it was never laid out.
        QVERIFY(mostAdded <= maxChars);
    }

    void typingPastTheLimitIsLeftOut()
    {
        LimitedTextArea area(5, m_window.get());
        area.show();
        QTest::keyClicks(&area, QStringLiteral("abcdefgh"));
        QCOMPARE(area.toPlainText(), QStringLiteral("abcde"));
        QTest::keyClick(&area, Qt::Key_Backspace);
        QTest::keyClicks(&area, QStringLiteral("XY"));
        QCOMPARE(area.toPlainText(), QStringLiteral("abcdX"));
    }

private:
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(tst_LimitedTextArea)
#include "tst_LimitedTextArea.moc"
