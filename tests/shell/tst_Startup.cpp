/*
 * Checks start-up from two sides: most tests build the application object or single widgets in
 * this process, and the last runs the built program as a child process and reads how it ended.
 * They share one temporary folder for data, while cleanup() clears the global state and the stored
 * size so that the next test can feed its own.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "AppTestKit.h"
#include "StartedApp.h"
#include "app/GlobalObject.h"
#include "app/Size.h"
#include "shell/main.h"
#include "shell/quorvel.h"
#include "platform/Device.h"
#include "platform/ImageView.h"
#include "platform/SlideTransition.h"

class tst_Startup : public QObject {
    Q_OBJECT
private slots:
    void init() { AppTestKit::useDataDir(m_dir.path()); }
    void cleanup()
    {
        GlobalObject::tearDown();
        Size::clear();
    }

    void feedsTheGridOnceThenShowsTheFirstView()
    {
        Device device;
        quorvel app(&device);
        QVERIFY(StartedApp::start(app, QSize(750, 1334)));
        QCOMPARE(Size::ClientWidth(), 750.0);
        QCOMPARE(Size::ClientHeight(), 1334.0);
        QCOMPARE(Size::GetHeight(22), 25);
        QVERIFY(app.firstView() && app.firstView()->isVisible());
        QCOMPARE(app.firstView()->size(), QSize(750, 1334));
        // Waited for, not checked at once, because the device may be told to stay awake only after
        // start() has returned.
        QTRY_VERIFY(device.keepAwake());
        QCOMPARE(app.flipTrans()->easer().type(), QEasingCurve::OutBounce);

        // A later resize is not followed.
        app.setFixedSize(640, 960);
        QCOMPARE(Size::ClientWidth(), 750.0);
    }

    void splashIsLetterboxedOnBlack()
    {
        QWidget window; // the application's black
        window.setStyleSheet("background: black");
        window.resize(640, 1136);
        ImageView splash(":/Images/2015/loadbg.jpg", ImageView::Scale::Letterbox, &window);
        splash.resize(640, 1136);
        // The picture fills the width at 640 by 960, which leaves 1136 - 960 = 176 pixels of
        // height, 88 above and 88 below. Row 10 is therefore in the upper bar and row 500 within
        // the picture.
        QCOMPARE(splash.pictureRect(), QRect(0, 88, 640, 960));
        const QImage shot = window.grab().toImage();
        shot.save(QDir::temp().filePath("quorvel-splash.png"));
        QCOMPARE(QColor(shot.pixel(320, 10)), QColor(Qt::black));
        QVERIFY(QColor(shot.pixel(320, 500)) != QColor(Qt::black));
    }

    void backKeyComesFromEscapeAndClose()
    {
        Device device;
        QWidget window;
        device.attach(&window);
        window.show();
        QSignalSpy back(&device, &Device::backKey);
        QTest::keyClick(&window, Qt::Key_Escape);
        // close() returns false when the close event is refused. Escape and this attempt give one
        // signal each, hence the count of 2.
        QVERIFY(!window.close()); // closing is a back key, not an exit
        QCOMPARE(back.count(), 2);
        QVERIFY(window.isVisible());
    }

    void programStartsOffscreenAndQuitsCleanly()
    {
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QUORVEL_QUIT_AFTER_START", "1");
        // Settings and data go to the temporary folder, so the run neither reads nor changes those
        // of the user.
        env.insert("XDG_CONFIG_HOME", m_dir.filePath("config"));
        env.insert("XDG_DATA_HOME", m_dir.filePath("data"));
        client.setProcessEnvironment(env);
        client.start(QCoreApplication::applicationDirPath() + "/../../src/shell/quorvel", {"--window-size", "640x960"});
        // waitForFinished() is also false when the program could not be started, for instance
        // because it is not at the path relative to this test's own folder.
        QVERIFY2(client.waitForFinished(30000), "the client did not quit");
        // A crash is told apart by the exit status, so it is checked before the exit code, which
        // means something only after a normal exit.
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(tst_Startup)
#include "tst_Startup.moc"
