#include <QTextDocumentFragment>
#include <QtTest>

#include "SkinTestKit.h"
#include "room/ChatLogView.h"
#include "room/RoomLog.h"

namespace {

// A log shown in olive on black, as the table shows it.
struct ShownLog {
    RoomLog log;
    ChatLogView view;

    bool show()
    {
        view.setStyleSheet("background: black");
        view.setTextColor(QColor(0x80, 0x80, 0x00));
        view.setLog(&log);
        view.resize(600, 200);
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }
};

} // namespace

// The table log draws the server's lines through the markup allow-list.
class tst_ChatLogMarkup : public QObject {
    Q_OBJECT
private slots:
    void serverLinesKeepTheirColourAndLoseTheRest_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        QTest::newRow("colour without #") << "<font color=\"ffff00\">成功进入到房间！</font>" << "成功进入到房间！";
        QTest::newRow("tables shown as text")
            << "<font color=\"ffff00\">扣分</font>" + QString("<table><tr><td>").repeated(25)
            << "扣分" + QString("<table><tr><td>").repeated(25);
    }
    void serverLinesKeepTheirColourAndLoseTheRest()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        ShownLog table;
        QVERIFY(table.show());
        table.log.add(line);
        QCOMPARE(table.view.plainText().trimmed(), shown);
        const QImage shot = table.view.viewport()->grab().toImage();
        QVERIFY(SkinTestKit::pixelsNear(shot, QColor(0xff, 0xff, 0x00)) > 20);
        QCOMPARE(table.view.refusedResources(), 0);
    }

    // A line the same as one read lately is taken from it, not filtered and read again; every line
    // still shows as written, in its own markup and its place.
    void repeatedLinesAreReadOnce_data()
    {
        QTest::addColumn<QStringList>("lines"); // in the order they come
        QTest::addColumn<int>("reads");
        QTest::addColumn<bool>("red");   // the lines on show: some in the notice's red,
        QTest::addColumn<bool>("plain"); // some in the log's own colour
        const QString notice = "<font color=\"#ff0000\">开始投票啦</font>";
        QTest::newRow("one notice") << QStringList(50, notice) << 1 << true << false;
        QTest::newRow("a paragraph (a document)") << QStringList(20, "<p>天亮了</p>") << 1 << false << true;
        QStringList both;
        for (int i = 0; i < 20; ++i)
            both << "开始投票啦" << notice;
        QTest::newRow("one text in two markups") << both << 2 << true << true;
        QTest::newRow("others between") << QStringList{notice, "第 1 天", notice, "第 2 天", notice, "第 1 天"} << 3
                                        << true << true;
    }
    void repeatedLinesAreReadOnce()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, reads);
        QFETCH(bool, red);
        QFETCH(bool, plain);
        ShownLog shown;
        QVERIFY(shown.show());
        for (const QString& line : lines)
            shown.log.add(line);
        QCOMPARE(shown.view.reads(), quint64(reads));
        QStringList texts;
        for (auto it = lines.crbegin(); it != lines.crend(); ++it)
            texts << QTextDocumentFragment::fromHtml(*it).toPlainText();
        QCOMPARE(shown.view.plainText(), texts.join('\n'));
        const QImage shot = shown.view.viewport()->grab().toImage();
        QCOMPARE(SkinTestKit::pixelsNear(shot, QColor(0xff, 0x00, 0x00)) > 20, red);
        QCOMPARE(SkinTestKit::pixelsNear(shot, QColor(0x80, 0x80, 0x00)) > 20, plain);
    }
};

QTEST_MAIN(tst_ChatLogMarkup)
#include "tst_ChatLogMarkup.moc"
