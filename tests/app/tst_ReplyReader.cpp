#include <memory>

#include <QPointer>
#include <QSemaphore>
#include <QtTest>

#include "app/ReplyReader.h"
#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"
#include "platform/XmlReadAhead.h"

namespace {

// A reply of `count` rows, as the service's lists come.
QByteArray rows(int count)
{
    return "<NewDataSet>" + QByteArray("<ds><id>7</id><name>月下独行</name></ds>").repeated(count) + "</NewDataSet>";
}

// The reading of the reader's thread, held at the body `held` until the test lets it go: the
// test sees when it has begun.
struct HeldReading {
    explicit HeldReading(QByteArray body) : held(std::move(body)) {}

    ReplyReader::Reading reading()
    {
        return [this](const QByteArray& body) {
            if (body == held) {
                thread = QThread::currentThread();
                begun.release();
                // Bounded, so that a reader that reads on the window's thread fails rather than hangs.
                go.tryAcquire(1, 30000);
            }
            return ReplyReader::readAhead(body);
        };
    }

    const QByteArray held;
    QThread* thread = nullptr;
    QSemaphore begun;
    QSemaphore go;
};

} // namespace

// How the web service's replies reach their handlers: read off the window's thread, in the
// order they arrived, and never to a handler whose reader is gone.
class tst_ReplyReader : public QObject {
    Q_OBJECT
private slots:
    // While a large reply is read, the window's thread goes on with its events: one queued
    // during the reading is handled before the reply's handler, which runs on the window's
    // thread and parses the reply without reading it again.
    void aReplyIsReadOffTheWindowsThread()
    {
        const QByteArray body = rows(20000);
        HeldReading held(body);
        ReplyReader reader(held.reading());
        QStringList order;
        int handledRows = -1;
        reader.complete(body, [&](const QString& reply) {
            order << "handled";
            QCOMPARE(QThread::currentThread(), QCoreApplication::instance()->thread());
            XmlDocument::Limits limits;
            limits.rowName = "ds";
            QVERIFY(XmlReadAhead::offeredFor(reply, limits));
            const auto document = XmlDocument::parse(reply, limits);
            handledRows = document ? int(document->elementsByTagName("ds").size()) : 0;
        });
        QVERIFY(held.begun.tryAcquire(1, 30000));
        QMetaObject::invokeMethod(this, [&] {
            order << "queued during the reading";
            held.go.release();
        }, Qt::QueuedConnection);
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 30000);
        QCOMPARE(order, (QStringList{"queued during the reading", "handled"}));
        QVERIFY(held.thread && held.thread != QCoreApplication::instance()->thread());
        QCOMPARE(handledRows, 20000);
        // Outside its handler, the reply is offered to nobody.
        QVERIFY(!XmlReadAhead::offeredFor(QString::fromUtf8(body), XmlDocument::Limits()));
    }

    // A small reply or a failure that arrives while a large reply is still being read waits
    // for it: handlers run in the order of arrival.
    void repliesAndFailuresKeepTheirOrder()
    {
        const QByteArray large = rows(20000);
        HeldReading held(large);
        ReplyReader reader(held.reading());
        QStringList order;
        const auto handler = [&order](const QString& name) {
            return [&order, name](const QString&) { order << name; };
        };
        reader.complete(large, handler("large"));
        reader.fail("refused", handler("failure"));
        reader.complete("<r/>", handler("small"));
        reader.complete("ok", handler("word"));
        QVERIFY(held.begun.tryAcquire(1, 30000));
        // Whatever could overtake the large reply has had its turn by the time this marker is handled.
        bool marked = false;
        QMetaObject::invokeMethod(this, [&] { marked = true; }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(marked, 30000);
        QCOMPARE(order, QStringList());
        held.go.release();
        QTRY_COMPARE_WITH_TIMEOUT(order.size(), 4, 30000);
        QCOMPARE(order, (QStringList{"large", "failure", "small", "word"}));
    }

    // The caller is gone while its reply is read: a handler that guards its caller does
    // nothing; a reader dropped (its handlers' owner gone) hands nothing over, neither the reply
    // in reading nor those waiting behind it.
    void nothingReachesACallerThatIsGone()
    {
        const QByteArray large = rows(20000);
        HeldReading held(large);
        auto reader = std::make_unique<ReplyReader>(held.reading());
        auto caller = std::make_unique<QObject>();
        QPointer<QObject> guard(caller.get());
        QStringList order;
        reader->complete(large, [&order, guard](const QString&) {
            if (guard)
                order << "caller";
        });
        reader->complete(large, [&order](const QString&) { order << "reply in reading"; });
        QVERIFY(held.begun.tryAcquire(1, 30000));
        caller.reset();
        held.go.release();
        // The second reading has begun once the first reply is handed back: it is handled before
        // the marker.
        QVERIFY(held.begun.tryAcquire(1, 30000));
        bool marked = false;
        QMetaObject::invokeMethod(this, [&] { marked = true; }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(marked, 30000);
        reader->complete("<r/>", [&order](const QString&) { order << "waiting"; });
        reader->fail("refused", [&order](const QString&) { order << "failure"; });
        held.go.release();
        reader.reset();
        marked = false;
        QMetaObject::invokeMethod(this, [&] { marked = true; }, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(marked, 30000);
        QCOMPARE(order, QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_ReplyReader)
#include "tst_ReplyReader.moc"
