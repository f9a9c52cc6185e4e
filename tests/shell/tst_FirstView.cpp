// needs: keyring
#include <QtTest>

#include "FirstViewFixture.h"
#include "app/AlertShow.h"
#include "channels/MessageTicker.h"
#include "lobby/homephone.h"
#include "lobby/mianban.h"
#include "login/login.h"
#include "login/reg.h"
#include "platform/ManualClock.h"
#include "platform/SharedObject.h"
#include "room/roomphone.h"
#include "skins/SkinButton.h"

// The first view's own rules: what start-up stores, and what the back key does on each screen.
class tst_FirstView : public FirstViewFixture {
    Q_OBJECT
private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    // Nothing is stored before start(), so JINLABA can be true only because start-up wrote it. The
    // sign-in screen must be the only one of the five showing.
    void freshStartRefusesTheTickerAndShowsSignIn()
    {
        start();
        QVERIFY(m_view->loginview()->isVisible());
        for (QWidget* screen : {m_view->homeview(), m_view->regview(), m_view->roomview(), m_view->mianbanview()})
            QVERIFY(!screen->isVisible());
        QCOMPARE(GlobalObject::GlobalSO()->value("JINLABA"), QJsonValue(true));
    }

    void storedRefusalIsKept()
    {
        // The temporary SharedObject is gone when this statement ends, so the stored false is in
        // place before start() looks for it. Had start-up overwritten it, the value read below
        // would be true, as on a fresh start.
        SharedObject(QStringLiteral("userinfo"), m_data->path()).setValue("JINLABA", false);
        start();
        QCOMPARE(GlobalObject::GlobalSO()->value("JINLABA"), QJsonValue(false));
    }

    void backKeyOnSignInAsksBeforeQuitting_data()
    {
        QTest::addColumn<bool>("registrationOpen");
        QTest::addColumn<int>("answer"); // 0 yes, 1 no, -1 no answer
        QTest::addColumn<bool>("quits");
        QTest::newRow("yes quits") << false << 0 << true;
        QTest::newRow("no stays") << false << 1 << false;
        QTest::newRow("no answer in 5 s stays") << false << -1 << false;
        QTest::newRow("form open over sign-in, yes quits") << true << 0 << true;
    }
    void backKeyOnSignInAsksBeforeQuitting()
    {
        QFETCH(bool, registrationOpen);
        QFETCH(int, answer);
        QFETCH(bool, quits);
        // Made before start(), so the clock is already in hand when the box comes up and the 5 s
        // can be played by advance(5000) without real waiting.
        ManualClock clock;
        start();
        if (registrationOpen)
            m_view->showRegistration();
        emit m_device.backKey();
        AlertShow* box = openBox();
        QVERIFY(box);
        QCOMPARE(box->title(), QString("退出游戏"));
        QCOMPARE(box->message(), QString("确定要退出游戏吗？"));
        // The answer doubles as the button's index, 0 for yes and 1 for no. With -1 no button is
        // touched and only the time passes.
        if (answer >= 0)
            QTest::mouseClick(box->buttons().at(answer), Qt::LeftButton, {}, box->buttons().at(answer)->rect().center());
        else
            clock.advance(5000);
        QCOMPARE(m_quitCode, quits ? 0 : -1);
        QVERIFY(m_view->loginview()->isVisible());
        QVERIFY(!openBox());
    }

    void backKeyInTheLobbySignsOut()
    {
        start();
        // start() leaves the sign-in screen showing. It is hidden here so that its being visible
        // at the end proves the back key brought it back.
        m_view->loginview()->hide();
        m_view->showLobby();
        m_view->showSystemPanel("");
        QVERIFY(m_view->mianbanview()->isVisible());
        emit m_device.backKey();
        QVERIFY(!openBox()); // no question
        QVERIFY(!m_view->homeview()->isVisible());
        QVERIFY(!m_view->mianbanview()->isVisible());
        QVERIFY(m_view->loginview()->isVisible());
    }

private:
    void start()
    {
        startView();
        // 0 is a real exit code, so -1 marks that the handler has not run.
        m_quitCode = -1;
        m_device.setExitHandler([this](int code) { m_quitCode = code; });
    }

    // Looks through the whole child tree and passes over boxes that are closed, so a box that
    // still exists after its answer does not count. Null means that no question is showing.
    AlertShow* openBox() const
    {
        for (AlertShow* box : m_window->findChildren<AlertShow*>())
            if (box->isOpen())
                return box;
        return nullptr;
    }

    int m_quitCode = -1;
};

QTEST_MAIN(tst_FirstView)
#include "tst_FirstView.moc"
