// needs: keyring
#include <QtTest>

#include "platform/SecretStore.h"

// Runs twice: inside a session with a keyring, and with no session bus at all
// (QUORVEL_NO_KEYRING set), where nothing may be remembered and nothing may fail loudly.
class tst_SecretStore : public QObject {
    Q_OBJECT
private slots:
    void writeReadRemove()
    {
        const bool haveStore = !qEnvironmentVariableIsSet("QUORVEL_NO_KEYRING");
        SecretStore store("quorvel-test");
        std::optional<bool> written;
        store.write("password", "密码 p+q", [&](bool ok) { written = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(written.has_value(), 20000);
        QCOMPARE(*written, haveStore);

        std::optional<std::optional<QString>> read;
        store.read("password", [&](std::optional<QString> secret) { read = secret; });
        QTRY_VERIFY_WITH_TIMEOUT(read.has_value(), 20000);
        QCOMPARE(read->has_value(), haveStore);
        if (haveStore)
            QCOMPARE(**read, QString("密码 p+q"));

        std::optional<bool> removed;
        store.remove("password", [&](bool ok) { removed = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(removed.has_value(), 20000);
        read.reset();
        store.read("password", [&](std::optional<QString> secret) { read = secret; });
        QTRY_VERIFY_WITH_TIMEOUT(read.has_value(), 20000);
        QVERIFY(!read->has_value());
    }

    void readAfterWriteSeesTheWrite()
    {
        if (qEnvironmentVariableIsSet("QUORVEL_NO_KEYRING"))
            QSKIP("needs a keyring");
        SecretStore store("quorvel-test");
        std::optional<QString> read;
        store.write("order", "first");
        store.write("order", "second");
        store.read("order", [&](std::optional<QString> secret) { read = secret.value_or("<none>"); });
        QTRY_VERIFY_WITH_TIMEOUT(read.has_value(), 20000);
        QCOMPARE(*read, QString("second"));
        store.remove("order");
    }

    void storeGoneWhileAJobRuns()
    {
        auto* store = new SecretStore("quorvel-test");
        bool reported = false;
        store->write("gone", "x", [&](bool) { reported = true; });
        store->read("gone", [&](std::optional<QString>) { reported = true; });
        delete store; // the running job finishes on its own and reports to nobody
        // A read asked later on the same secret service is answered after the running job.
        SecretStore later("quorvel-test");
        bool markerRead = false;
        later.read("gone", [&](std::optional<QString>) { markerRead = true; });
        QTRY_VERIFY_WITH_TIMEOUT(markerRead, 20000);
        QVERIFY(!reported);
        later.remove("gone");
    }
};

QTEST_GUILESS_MAIN(tst_SecretStore)
#include "tst_SecretStore.moc"
