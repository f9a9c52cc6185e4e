// The speech record page: what players said is shown as written, line by line, and a line past
// what a page shows is cut on its own.
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include "AppTestKit.h"
#include "app/MyLabel.h"
#include "channels/messagesView.h"
#include "platform/ShownText.h"

class tst_MessagesView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AppTestKit::usePhoneLook(); }

    void overlongLineIsCutAndTheNextStays()
    {
        QWidget window;
        window.resize(640, 960);
        auto* view = new messagesView(&window);
        view->setGeometry(0, 0, 600, 900);
        window.show();
        const QString run(ShownText::MaxUnits + 50, QChar(u'x'));
        view->Show(QStringLiteral("[3]号玩家发言记录"), QStringLiteral("<b>我是预言家</b>\r") + run + QStringLiteral("\r3号是狼"));

        QCOMPARE(view->txttile->shownText(), QStringLiteral("[3]号玩家发言记录"));
        const QTextDocument* record = view->messages->document();
        QCOMPARE(record->blockCount(), 3);
        QCOMPARE(record->findBlockByNumber(0).text(), QStringLiteral("<b>我是预言家</b>"));
        QCOMPARE(record->findBlockByNumber(1).text(),
                 run.left(ShownText::MaxUnits) + ShownText::Ellipsis);
        QCOMPARE(record->findBlockByNumber(2).text(), QStringLiteral("3号是狼"));
    }
};

QTEST_MAIN(tst_MessagesView)
#include "tst_MessagesView.moc"
