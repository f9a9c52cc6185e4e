/*
 * Writes small configuration files into a temporary folder, loads them together with command-line
 * arguments, and compares the settings and the reported errors with the expected ones. One test
 * also makes a loaded configuration current and checks that chat masking follows its word list.
 * That configuration is global, so cleanup() puts the defaults back after each test and each data
 * row.
 */
#include <QtTest>

#include "app/AppConfig.h"
#include "app/Global.h"
#include "app/GlobalObject.h"

// quorvel.conf as people write it: every value comes back as the text written, whatever it
// holds, and the command line still wins over the file.
class tst_AppConfig : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        Global::tearDown();
        GlobalObject::tearDown();
        AppConfig::setCurrent(AppConfig());
    }

    void fileValuesAreTheTextWritten_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("forbidden");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("webHost");
        QTest::addColumn<QStringList>("errors");

        const QString defaultList = AppConfig::defaultForbiddenWords();
        // Commas stay part of a value, where the INI format of QSettings would read a list. The
        // unknown key is reported without stopping the others.
        QTest::newRow("list, contact with a comma, unknown key")
            << QByteArray("forbidden-words=甲,乙\nkefu-contact=QQ: 客服, 小Q\ncolour=blue\n") << QStringList()
            << "甲,乙" << "QQ: 客服, 小Q" << "127.0.0.1:47443" << QStringList{"unknown setting colour in %1"};
        // The byte order mark, comments, outer blanks and carriage return are dropped, but the
        // quotes and the backslash belong to the value.
        QTest::newRow("quotes, backslashes and blanks around")
            << QByteArray("\xEF\xBB\xBF; comment\n# comment\n[General]\n  kefu-contact =  \"a\\b\" \r\n\nweb-host=h:1\n")
            << QStringList() << defaultList << "\"a\\b\"" << "h:1" << QStringList();
        // Both argument forms count, --name=value and --name value.
        QTest::newRow("command line wins")
            << QByteArray("forbidden-words=甲,乙\nweb-host=file:1\n") << QStringList{"--web-host=cli:2", "--forbidden-words", "丙,丁"}
            << "丙,丁" << "客服小Q" << "cli:2" << QStringList();
        // A key under another section is reported with its section and not applied. The malformed
        // line comes first in the errors, though it stands later in the file.
        QTest::newRow("a section of its own and a line without a value")
            << QByteArray("[other]\nweb-host=x:1\n[General]\nno value here\n") << QStringList() << defaultList << "客服小Q"
            << "127.0.0.1:47443" << QStringList{"line 4 of %1 is not name=value", "unknown setting other/web-host in %1"};
    }
    void fileValuesAreTheTextWritten()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, arguments);
        QFETCH(QString, forbidden);
        QFETCH(QString, contact);
        QFETCH(QString, webHost);
        QFETCH(QStringList, errors);
        QTemporaryDir dir;
        const QString path = dir.filePath("quorvel.conf");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();

        QStringList reported;
        const AppConfig config = AppConfig::load(path, arguments, &reported);
        QCOMPARE(config.filtstr, forbidden);
        QCOMPARE(config.kefuContact, contact);
        QCOMPARE(config.webHost, webHost);
        // The path is known only at run time, so the rows hold %1 in its place.
        for (QString& e : errors)
            e = e.arg(path);
        QCOMPARE(reported, errors);
    }

    // One occurrence of each word is masked: the second 乙 stays.
    void listFromTheFileMasksChat()
    {
        QTemporaryDir dir;
        QFile out(dir.filePath("quorvel.conf"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("forbidden-words=甲,乙\n");
        out.close();
        AppConfig::setCurrent(AppConfig::load(out.fileName(), {}));
        QCOMPARE(Global::FiltStr("甲说乙和乙"), QString("*说*和乙"));
    }
};

QTEST_MAIN(tst_AppConfig)
#include "tst_AppConfig.moc"
