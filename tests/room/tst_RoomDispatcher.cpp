// The command table and the dispatcher: exact names, data or none, unknown names and bad text.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include "room/RoomCodes.h"
#include "room/RoomDispatcher.h"

using Outcome = RoomDispatcher::Outcome;

// The tests first compare the command table entry by entry, then pass raw JSON through dispatchers
// whose handlers record what reached them, and last look up the identity names. A message names a
// command, the table maps it to a handler name, and the function registered under that name
// receives the data. Each dispatch test builds its own dispatcher, so no handler carries over from
// one row to the next. Nothing here needs a window, hence the GUI-less main.
class tst_RoomDispatcher : public QObject {
    Q_OBJECT

private slots:
    // The expected list fixes names, handlers and order together, so adding, renaming or moving a
    // command means changing it here too. Handler names may repeat: ACTIONYIYAN and VOTEYIYAN both
    // lead to StartYiYan.
    void tableHoldsTheServersCommands()
    {
        // Every command the server sends and its handler, in the order they are compared.
        const QList<std::pair<QString, QString>> expected = {
            {"INROOM", "InRoomBack"}, {"TESTVIDEO", "OnTestVideo"}, {"TESTVIDEOERROR", "OnTestVideoError"},
            {"TESTVIDEOEND", "OnTestVideoEnd"}, {"READY", "OnReadyBack"}, {"QILI", "OnQiLiBack"},
            {"READYERROR", "OnReadyError"}, {"USERCOME", "OnUserCome"}, {"USERLEFT", "OnUserLeft"},
            {"PUBLICMESSAGE", "OnPublicMessage"}, {"KICK", "OnKick"}, {"DROP", "OnDrop"},
            {"OUTMASTER", "OnOutMaster"}, {"KICKMASTER", "OnKickMaster"}, {"QIANGWEI", "OnQiangWei"},
            {"TEAMMESSAGE", "OnTeamMessage"}, {"QINGLVMESSAGE", "OnQingLvMessage"}, {"START", "OnStart"},
            {"STARTERROR", "OnStartError"}, {"ACTION", "OnAction"}, {"ACTION_BACK", "OnActionBack"},
            {"ACTIONBEGIN", "OnActionBegin"}, {"ACTIONEND", "OnActionEnd"}, {"FAYANBEGIN", "OnFaYanBegin"},
            {"VOTE", "OnVote"}, {"JINGZHANGBEGIN", "OnJingZhangBegin"}, {"JINGZHANGEND", "OnJingZhangEnd"},
            {"VOTEBEGIN", "OnVoteBegin"}, {"VOTEEND", "OnVoteEnd"}, {"GAMEEND", "OnGameEnd"},
            {"JINGZHANG", "OnJingZhang"}, {"LIEREN", "OnLieRen"}, {"TOUXIANG", "OnTouXiang"},
            {"HHTOUXIANG", "OnHHTouXiang"}, {"ALLTOUXIANG", "OnAllTouXiang"}, {"GIFT", "OnGift"},
            {"GIFTRESULT", "OnGiftResult"}, {"ACTIONYIYAN", "StartYiYan"}, {"VOTEYIYAN", "StartYiYan"},
            {"TUOGUAN", "OnTuoGuan"}, {"AUTOOUT", "OnAutoOut"}, {"YESNO", "OnYesNo"}, {"TIAOXI", "OnTiaoXi"},
            {"TIAOXILOSE", "OnTiaoXiLose"}, {"QIUAI", "OnQiuAi"}, {"QIUAILOSE", "OnQiuAiLose"},
            {"QIUAIJUJUE", "OnQiuAiJuJue"}, {"QIUAIJIESHOU", "OnQiuAiJieShou"}, {"YOUDAOZEI", "OnYouDaoZei"},
            {"DZSF", "OnDaoZeiShenFen"}, {"YUREN", "OnYuRen"}, {"KOUFEN", "OnKouFen"},
            {"GAOSENGSI", "OnGaoSengSi"}, {"QINGCHISI", "OnQingChiSi"}, {"MENGZHONGRENSI", "OnMengZhongRenSi"},
            {"JICHENG", "OnPuRenJiCheng"}, {"ZIBAO_BACK", "OnZiBaoBack"}, {"ZIBAO", "OnZiBao"},
        };
        const auto& table = RoomDispatcher::commands();
        // The sizes must agree before the loop. QCOMPARE leaves the test on a mismatch, so a
        // longer table cannot index past the expected list, and a shorter one cannot pass with
        // commands missing.
        QCOMPARE(table.size(), expected.size());
        for (qsizetype i = 0; i < table.size(); ++i) {
            QCOMPARE(QString::fromLatin1(table[i].name), expected[i].first);
            QCOMPARE(QString::fromLatin1(table[i].handler), expected[i].second);
        }
        // The names are gathered in table order, so the final comparison checks both which
        // commands take no data and their relative order.
        QStringList withoutData;
        for (const auto& c : table)
            if (!c.takesData)
                withoutData << QString::fromLatin1(c.name);
        QCOMPARE(withoutData, (QStringList{"STARTERROR", "JINGZHANGBEGIN", "VOTEBEGIN"}));
    }

    // The rows separate four results: a handler ran, the name is not in the table, the name is
    // known but has no handler, or the text is not a JSON object. Only the first leaves a record.
    void dispatches_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("called"); // the handler's record, "" when none ran

        QTest::newRow("known") << QByteArray(R"({"command":"KOUFEN","data":{"Type":1}})") << int(Outcome::Dispatched)
                               << "KOUFEN:{\"Type\":1}";
        // The message does carry "x", but STARTERROR is marked as taking no data, so the handler
        // must see null or undefined. Had "x" come through, the record would read STARTERROR:value
        // and the row would fail.
        QTest::newRow("no-data command gets none")
            << QByteArray(R"({"command":"STARTERROR","data":"x"})") << int(Outcome::Dispatched) << "STARTERROR:null";
        QTest::newRow("lower case ignored") << QByteArray(R"({"command":"koufen","data":1})") << int(Outcome::Ignored) << "";
        QTest::newRow("unknown ignored") << QByteArray(R"({"command":"FOO"})") << int(Outcome::Ignored) << "";
        // VOTE is in the table, but the test registers no handler for it. That sets it apart from
        // FOO, which the table does not hold.
        QTest::newRow("no handler yet") << QByteArray(R"({"command":"VOTE","data":1})") << int(Outcome::NotHandledYet)
                                        << "";
        QTest::newRow("not JSON") << QByteArray("{\"command\":") << int(Outcome::BadMessage) << "";
        QTest::newRow("JSON array") << QByteArray("[1,2]") << int(Outcome::BadMessage) << "";
        // The text is a valid JSON object, so it is not a bad message; a command that is the
        // number 5 simply matches no name.
        QTest::newRow("command not text") << QByteArray(R"({"command":5})") << int(Outcome::Ignored) << "";
    }

    void dispatches()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, outcome);
        QFETCH(QString, called);
        RoomDispatcher dispatcher;
        // Handlers write into this string through a reference. It stays empty when none runs,
        // which is what the rows with an empty called column expect.
        QString record;
        // Registration goes by handler name, not by command name; the table makes the link between
        // KOUFEN and OnKouFen.
        for (const char* name : {"OnKouFen", "OnStartError"}) {
            const QString handler = QString::fromLatin1(name);
            // The handler name is captured by value because the loop variable is gone by the time
            // dispatch runs the function. The record is captured by reference so that the test can
            // read it afterwards.
            dispatcher.setHandler(handler, [&record, handler](const QJsonValue& data) {
                const QString command = handler == "OnKouFen" ? "KOUFEN" : "STARTERROR";
                // Objects are written as compact JSON, so {"Type":1} gives KOUFEN:{"Type":1}. Null
                // and undefined both become null, and anything else becomes value.
                record = command + ":" +
                         (data.isObject() ? QString::fromUtf8(QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact))
                                          : data.isNull() || data.isUndefined() ? "null" : "value");
            });
        }
        QCOMPARE(int(dispatcher.dispatch(json)), outcome);
        // Reading the record straight after dispatch relies on the handler having run before
        // dispatch returns.
        QCOMPARE(record, called);
    }

    // A single registration under StartYiYan must answer two different commands, so the counter
    // ends at 2.
    void sharedHandlerServesBothLastWords()
    {
        RoomDispatcher dispatcher;
        int calls = 0;
        dispatcher.setHandler("StartYiYan", [&](const QJsonValue&) { ++calls; });
        dispatcher.dispatch(R"({"command":"ACTIONYIYAN","data":{}})");
        dispatcher.dispatch(R"({"command":"VOTEYIYAN","data":{}})");
        QCOMPARE(calls, 2);
    }

    // The codes are not continuous. The last four rows take 17 and 20 from the gap between 16 and
    // 21, and -1 and 36 from outside both ends; all of them must give an empty name.
    void identityNames_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        // The names are held as UTF-8 bytes and turned into QString when the rows are added; the
        // Latin-1 conversion used for the command names would garble them.
        const QList<std::pair<int, const char*>> names = {
            {0, "旁观者"}, {1, "狼人"},   {2, "先知"},   {3, "守护"},  {4, "女巫"},   {5, "村民"},   {6, "村长"},
            {7, "爱神"},   {8, "猎人"},   {9, "白痴"},   {10, "混血儿"}, {11, "盗贼"}, {12, "吹笛者"}, {13, "高僧"},
            {14, "情痴"},  {15, "梦中人"}, {16, "白眼狼"}, {21, "仆人"}, {30, "天使"},  {31, "熊"},    {32, "仙女"},
            {33, "咒神"},  {34, "野孩子"}, {35, "大野狼"}, {17, ""},    {20, ""},      {-1, ""},     {36, ""}};
        // Each row is named after its code, so a failure shows at once which identity is wrong.
        for (const auto& [code, name] : names)
            QTest::addRow("%d", code) << code << QString::fromUtf8(name);
    }

    void identityNames()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(RoomCodes::GetIdentity(code), name);
    }
};

QTEST_GUILESS_MAIN(tst_RoomDispatcher)
#include "tst_RoomDispatcher.moc"
