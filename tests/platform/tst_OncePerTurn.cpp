#include <QtTest>

#include "platform/OncePerTurn.h"

class tst_OncePerTurn : public QObject {
    Q_OBJECT
private slots:
    // Asked many times in a turn, the work runs once at its end, or once earlier when run by
    // whoever needs it; dropped, it does not run; a context that goes takes its queued run along.
    void runsOnceATurn()
    {
        int runs = 0;
        QObject context;
        OncePerTurn once(&context, [&runs] { ++runs; });
        for (int i = 0; i < 50; ++i)
            once.ask();
        QCOMPARE(runs, 0);
        QTRY_COMPARE(runs, 1);

        once.ask();
        once.runDue();
        QCOMPARE(runs, 2);
        once.runDue();  // nothing is due any more
        QCOMPARE(runs, 2);

        once.ask();
        once.drop();
        bool marked = false;  // handled after the queued run would have been
        QMetaObject::invokeMethod(&context, [&marked] { marked = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(marked);
        QCOMPARE(runs, 2);
    }

    void aRunQueuedForAContextThatWentIsDropped()
    {
        int runs = 0;
        {
            auto context = std::make_unique<QObject>();
            auto once = std::make_unique<OncePerTurn>(context.get(), [&runs] { ++runs; });
            once->ask();
            context.reset();
            once.reset();
        }
        bool marked = false;
        QObject marker;
        QMetaObject::invokeMethod(&marker, [&marked] { marked = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(marked);
        QCOMPARE(runs, 0);
    }
};

QTEST_GUILESS_MAIN(tst_OncePerTurn)
#include "tst_OncePerTurn.moc"
