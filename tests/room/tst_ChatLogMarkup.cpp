#include <QtTest>

#include "SkinTestKit.h"
#include "room/ChatLogView.h"
#include "room/RoomLog.h"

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
        RoomLog log;
        ChatLogView view;
        view.setStyleSheet("background: black");
        view.setTextColor(QColor(0x80, 0x80, 0x00));
        view.setLog(&log);
        view.resize(600, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        log.add(line);
        QCOMPARE(view.plainText().trimmed(), shown);
        const QImage shot = view.viewport()->grab().toImage();
        QVERIFY(SkinTestKit::pixelsNear(shot, QColor(0xff, 0xff, 0x00)) > 20);
        QCOMPARE(view.refusedResources(), 0);
    }
};

QTEST_MAIN(tst_ChatLogMarkup)
#include "tst_ChatLogMarkup.moc"
