#include <QtTest>

#include "ChannelPageKit.h"
#include "channels/ChatServerClass.h"
#include "channels/DaLaBaServerClass.h"

// The administrators' ban lists that the chat service answers and the loudspeaker service
// pushes. Their entries may all name one long text, which the wire carries once.
class tst_BanLists : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ChannelPageKit> m_kit;

    // The loudspeaker service's list of `entries` entries naming one key of `keyLength`.
    void pushBanList(int keyLength, int entries) { pushBanList(QString(keyLength, 'k'), entries); }
    void pushBanList(const QString& key, int entries)
    {
        const AmfValue entry = AmfValue::object({{"type", AmfValue::integer(1)},
                                                 {"userkey", AmfValue::string(key)},
                                                 {"ip", AmfValue::string("1.1.1.1")}});
        m_kit->server->callClient(m_kit->server->lastSession(), "onFengList",
                                   {AmfValue::array(std::vector<AmfValue>(size_t(entries), entry))});
    }

    // Connects `loudspeaker`; its lines from then on land in `texts`.
    void connectLoudspeaker(DaLaBaServerClass& loudspeaker, QStringList& texts)
    {
        loudspeaker.Connect();
        QTRY_COMPARE(loudspeaker.state, QString("Success"));
        connect(&loudspeaker, &DaLaBaServerClass::newmessage, this,
                [&texts](const MessageEvent& e) { texts << e.Message.toMap().value("msg").toString(); });
    }

private slots:
    void init() { m_kit = std::make_unique<ChannelPageKit>(); }
    void cleanup() { m_kit.reset(); }

    void chatListStopsAtItsTextCap_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QList<int>>("lengths");
        const int entry = 100000;
        QTest::newRow("within the cap") << 10 << QList<int>(10, entry);
        QTest::newRow("past the cap") << 20 << (QList<int>(10, entry) << int(ChatServerClass::MaxListText - 10 * entry));
    }
    void chatListStopsAtItsTextCap()
    {
        QFETCH(int, entries);
        QFETCH(QList<int>, lengths);
        m_kit->talk->setBanList(QStringList(entries, QString(100000, 'k')));
        ChatServerClass chat;
        QList<int> shown;
        connect(&chat, &ChatServerClass::newmessage, this, [&](const MessageEvent& e) {
            const QVariantMap line = e.Message.toMap();
            QCOMPARE(line.value("user").toString(), QString("封号："));
            shown << int(line.value("text").toString().size());
        });
        chat.Connect();
        QTRY_COMPARE(chat.state, QString("Success"));
        chat.FengList();
        // The lines of one answer come together.
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
        QCOMPARE(shown, lengths);
    }

    void loudspeakerListStopsAtItsTextCap_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QList<int>>("lengths");
        const int line = 100000 + 22;  // the key and "类型：1UserKey:IP:1.1.1.1"
        QTest::newRow("within the cap") << 10 << QList<int>(10, line);
        QTest::newRow("past the cap") << 20
                                      << (QList<int>(10, line) << int(DaLaBaServerClass::MaxListText - 10 * line));
    }
    void loudspeakerListStopsAtItsTextCap()
    {
        QFETCH(int, entries);
        DaLaBaServerClass loudspeaker;
        QStringList texts;
        connectLoudspeaker(loudspeaker, texts);
        if (QTest::currentTestFailed())
            return;
        pushBanList(100000, entries);
        m_kit->server->callClient(m_kit->server->lastSession(), "onposting",
                             {AmfValue::object({{"user", AmfValue::string("甲")}, {"text", AmfValue::string("next")},
                                                {"type", AmfValue::integer(2)}})});
        QTRY_COMPARE_WITH_TIMEOUT(texts.value(texts.size() - 1), QString("next"), 20000);
        texts.removeLast();
        QList<int> lengths;
        for (const QString& text : texts) {
            QVERIFY(text.startsWith("类型：1UserKey:kkk"));
            lengths << int(text.size());
        }
        QTEST(lengths, "lengths");
    }

    // The cut of the last line falls inside a character of two UTF-16 units: the line ends before
    // it, never with half of it.
    void aCutLineKeepsWholeCharacters()
    {
        DaLaBaServerClass loudspeaker;
        QStringList texts;
        connectLoudspeaker(loudspeaker, texts);
        if (QTest::currentTestFailed())
            return;
        // One unit, then 50,000 characters of two: every full line is 100,023 units, and the cut
        // of the eleventh falls an odd number of units into the pairs.
        const QString key = "k" + QString::fromUtf8("😀").repeated(50000);
        const int line = int(key.size()) + 22;
        pushBanList(key, 20);
        m_kit->server->callClient(m_kit->server->lastSession(), "onposting",
                                  {AmfValue::object({{"user", AmfValue::string("甲")}, {"text", AmfValue::string("next")},
                                                     {"type", AmfValue::integer(2)}})});
        QTRY_COMPARE_WITH_TIMEOUT(texts.value(texts.size() - 1), QString("next"), 20000);
        texts.removeLast();
        QCOMPARE(texts.size(), 11);
        const qsizetype left = DaLaBaServerClass::MaxListText - 10 * line;
        QCOMPARE((left - 13) % 2, 1);  // the budget ends inside a pair
        QCOMPARE(texts.last().size(), left - 1);
        QVERIFY(texts.last().endsWith(QString::fromUtf8("😀")));
        for (const QString& text : std::as_const(texts))
            QVERIFY(!text.back().isHighSurrogate());
    }

    // 24,000 entries naming one 256 KB key once became 163 MB of lines. The call is past the
    // decoder's text budget and takes the way of any call that cannot be read: the connection
    // closes, and no entry becomes a line.
    void loudspeakerListPastTheDecodersBudgetIsNotRead()
    {
        DaLaBaServerClass loudspeaker;
        QStringList texts;
        connectLoudspeaker(loudspeaker, texts);
        if (QTest::currentTestFailed())
            return;
        pushBanList(256 * 1024, 24000);
        QTRY_COMPARE_WITH_TIMEOUT(loudspeaker.state, QString("Closed"), 20000);
        QCOMPARE(texts, QStringList{"系统检测到与大喇叭频道断开了，请刷新重连！"});
    }
};

QTEST_MAIN(tst_BanLists)
#include "tst_BanLists.moc"
