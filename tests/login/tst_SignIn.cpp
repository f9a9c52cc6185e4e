// needs: keyring
#include <QLineEdit>
#include <QtTest>

#include "SignInFixture.h"
#include "app/Alert.h"
#include "app/AlertShow.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "login/LoginNews.h"
#include "login/login.h"
#include "platform/BusyIndicator.h"
#include "platform/ImageView.h"
#include "platform/ManualClock.h"
#include "platform/SecretStore.h"
#include "platform/SharedObject.h"
#include "platform/Timer.h"
#include "room/RoomRecord.h"
#include "skins/SkinCheckBox.h"

namespace {

// The answer to an accepted sign-in. Its UserKey, K9, is what later requests carry as uk.
const QByteArray userDocument = R"(<UserInfo><UserKey>K9</UserKey><Detail><NewDataSet><ds>
<Account>中 x</Account><NickName>n</NickName><ID>7</ID><Sex>true</Sex></ds></NewDataSet></Detail>
<Friends/><HeiMingDan/><GongHui/><ZDY>0</ZDY><CTK>未购买</CTK></UserInfo>)";

void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// Runs the sign-in screen against local servers, with a main view that records the calls it gets.
// init builds the backends, the view and the screen, and a test sets the replies, fills in the
// inputs and taps. Tests that need something in place before the screen first shows, such as a
// version, the news or a manual clock, call cleanup themselves and build the three again.
class tst_SignIn : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The backends come first because the view and the screen both take their window as
        // parent.
        m_backends = std::make_unique<SignInBackends>();
        m_main = std::make_unique<RecordingFirstView>(&m_backends->window);
        m_screen = new login(m_main.get(), &m_backends->window);
        // The two refer to each other: the screen takes the view in its constructor, so the view
        // can be given the screen only afterwards.
        m_main->signIn = m_screen;
        m_screen->resize(640, 960);
        m_backends->window.show();
        m_screen->Show();
    }
    void cleanup()
    {
        // Goes in the reverse of the order in init. If the window were destroyed first it would
        // delete its child widgets itself, and this delete would hit a dangling pointer. m_screen
        // is not cleared here, so a test that calls cleanup must assign a new screen before Qt
        // Test calls it again.
        delete m_screen;
        m_main.reset();
        m_backends.reset();
    }

    void signInReachesTheLobby()
    {
        m_backends->web.setReply("ClientUser.Login_New", userDocument);
        // An empty answer means that no unfinished game is waiting, so the way leads to the lobby.
        m_backends->web.setReply("ClientRoom.InMyRoom", "");
        m_screen->txtun()->setText("中 x");
        m_screen->txtpwd()->setText("p+q+r");
        m_screen->cbMM()->setSelected(true);
        tap(m_screen->btnLogin());
        // Button and busy sign must change within the tap, before the request can have been
        // answered.
        QVERIFY(!m_screen->btnLogin()->isEnabled());
        QVERIFY(m_screen->buzy()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(m_main->home->isVisible(), 20000);

        QVERIFY(!m_screen->isVisible());
        QVERIFY(m_screen->btnLogin()->isEnabled());
        QVERIFY(!m_screen->buzy()->isVisible());
        // Calls made before the sign-in are cut off; from LoginSuccess on, the list must match
        // exactly, so an extra or repeated call fails too.
        QCOMPARE(m_main->calls.mid(m_main->calls.indexOf("LoginSuccess")), QStringList({"LoginSuccess", "showLobby"}));
        const QList<QByteArray> lines = serviceLines();
        // Two requests are expected: the sign-in, and after it the question about an unfinished
        // game.
        QCOMPARE(lines.size(), 2);
        // The account is escaped like a nickname at registration, 中 becoming %u4E2D, and of the
        // password's two pluses the first is sent as %2B.
        QVERIFY(lines[0].contains("&method=ClientUser.Login_New&un=%u4E2D%20x&pwd=p%2Bq+r&t="));
        QVERIFY(lines[1].contains("&method=ClientRoom.InMyRoom&uk=K9&t="));
        SharedObject* settings = GlobalObject::GlobalSO();
        QCOMPARE(settings->value("JZMM"), QJsonValue(true));
        QCOMPARE(settings->value("Account"), QJsonValue("中 x"));
        QCOMPARE(settings->value("SLL"), QJsonValue(false));
        // Reads the raw file and not the settings object: even with the password to be remembered,
        // its text must not be written there.
        QFile store(settings->filePath());
        QVERIFY(store.open(QIODevice::ReadOnly));
        QVERIFY(!store.readAll().contains("p+q+r"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        // Counts the requests the service received: 0 when the screen refuses by itself and 0 when
        // the connection fails.
        QTest::addColumn<int>("requests");
        QTest::newRow("empty account") << "" << QByteArray() << "请输入账号和密码" << 0;
        QTest::newRow("nouser") << "a" << QByteArray("nouser") << "用户名或密码错误，无法登录！" << 1;
        QTest::newRow("disabled") << "a" << QByteArray("limit:3") << "对不起，您的账号暂时处于禁用状态，无法进入游戏" << 1;
        // This row is not XML at all and the next is well-formed XML without a user; both must end
        // in the same message.
        QTest::newRow("not a user document") << "a" << QByteArray("error 500") << "登录系统出错啦，请重试" << 1;
        QTest::newRow("xml but no user") << "a" << QByteArray("<html/>") << "登录系统出错啦，请重试" << 1;
        // "<refuse>" is never sent as a reply; the test reads it as an order to close the server.
        QTest::newRow("refused connection") << "a" << QByteArray("<refuse>") << "网络异常，请检查网络环境" << 0;
    }
    void refusals()
    {
        QFETCH(QString, account);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(int, requests);
        if (reply == "<refuse>")
            m_backends->web.server().close(); // nothing listens there any more
        else
            m_backends->web.setReply("ClientUser.Login_New", reply);
        m_screen->txtun()->setText(account);
        // The password is filled in for each row, so in the first one the missing account alone
        // causes the refusal.
        m_screen->txtpwd()->setText("pw");
        tap(m_screen->btnLogin());
        // An entry of the list is the alert's title and text joined by a bar.
        QTRY_VERIFY_WITH_TIMEOUT(m_backends->openAlerts().contains("系统提示|" + message), 20000);
        QVERIFY(m_screen->btnLogin()->isEnabled());
        QVERIFY(!m_screen->buzy()->isVisible());
        QVERIFY(m_screen->isVisible());
        QCOMPARE(serviceLines().size(), requests);
        QVERIFY(!m_main->calls.contains("LoginSuccess"));
    }

    void unfinishedGameReturnsToItsRoom()
    {
        m_backends->web.setReply("ClientUser.Login_New", userDocument);
        // Two rooms are returned and the first one is entered: ID 3, named 甲.
        m_backends->web.setReply("ClientRoom.InMyRoom",
                                 "<NewDataSet><ds><ID>3</ID><RoomName>甲</RoomName><ServerIP>127.0.0.1</ServerIP></ds>"
                                 "<ds><ID>4</ID><RoomName>乙</RoomName></ds></NewDataSet>");
        m_screen->txtun()->setText("a");
        m_screen->txtpwd()->setText("b");
        tap(m_screen->btnLogin());
        QTRY_VERIFY_WITH_TIMEOUT(m_main->room != nullptr, 20000);
        QCOMPARE(m_main->room->RoomName(), QString("甲"));
        QCOMPARE(m_main->room->ID(), QString("3"));
        QVERIFY(!m_screen->isVisible());
        QVERIFY(m_backends->openAlerts().contains("系统提示|系统检测到您正在[甲]游戏，您将自动进入此房间！"));
        // The news ticker belongs to the sign-in screen and must not go on running behind the
        // room.
        QVERIFY(!m_screen->news()->newstimer()->running());
    }

    // The user is already signed in when this question is asked, so a useless answer or none must
    // lead to the lobby and not back to the sign-in.
    void unfinishedGameReplyThatFailsGoesToTheLobby_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("a bare number") << QByteArray("0");
        QTest::newRow("unreadable xml") << QByteArray("<ds><RoomName>x");
        QTest::newRow("no row") << QByteArray("<NewDataSet/>");
        // A mark read by the test, as "<refuse>" is above.
        QTest::newRow("request fails") << QByteArray("<drop>");
    }
    void unfinishedGameReplyThatFailsGoesToTheLobby()
    {
        QFETCH(QByteArray, reply);
        m_backends->web.setReply("ClientUser.Login_New", userDocument);
        // The server is closed from inside the handler of the second request. The sign-in has been
        // answered by then, so only the question about the room fails.
        if (reply == "<drop>")
            m_backends->web.setAnswer("ClientRoom.InMyRoom", [this](const FakeRequest&) {
                m_backends->web.server().close();
                return QByteArray();
            });
        else
            m_backends->web.setReply("ClientRoom.InMyRoom", reply);
        m_screen->txtun()->setText("a");
        m_screen->txtpwd()->setText("b");
        tap(m_screen->btnLogin());
        // Each of the rows has to get here, the failed request included.
        QTRY_VERIFY_WITH_TIMEOUT(m_main->home->isVisible(), 20000);
        QVERIFY(!m_screen->isVisible());
        QVERIFY(m_screen->btnLogin()->isEnabled());
        QVERIFY(!m_main->room);
        QVERIFY(!m_screen->news()->newstimer()->running());
    }

    // The remembered password: gone after a sign-in with "记住密码" clear, untouched by a
    // refused one.
    void secretStoreAfterSignIn_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QString>("stored"); // what the store holds afterwards; "" for nothing
        QTest::newRow("accepted, not remembered") << userDocument << false << "";
        QTest::newRow("accepted, remembered") << userDocument << true << "typed";
        // The box is ticked and "typed" was entered, yet the old entry must stay: a refused
        // password may not replace one that worked.
        QTest::newRow("nouser") << QByteArray("nouser") << true << "before";
        QTest::newRow("not a user document") << QByteArray("<html/>") << true << "before";
    }
    void secretStoreAfterSignIn()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, remember);
        QFETCH(QString, stored);
        if (qEnvironmentVariableIsSet("QUORVEL_NO_KEYRING"))
            QSKIP("no credential store without a session bus");
        SecretStore store("quorvel");
        bool written = false;
        // Puts a known entry into the store. The write reports back later, so the test waits for
        // it; otherwise the sign-in could overtake it and the final read would prove nothing.
        store.write("password", "before", [&](bool ok) { written = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(written, 10000);
        m_backends->web.setReply("ClientUser.Login_New", reply);
        m_screen->txtun()->setText("acc");
        m_screen->txtpwd()->setText("typed");
        m_screen->cbMM()->setSelected(remember);
        tap(m_screen->btnLogin());
        // Some rows reach the lobby and others end in an alert, so either one ends the wait.
        QTRY_VERIFY_WITH_TIMEOUT(m_main->home->isVisible() || !m_backends->openAlerts().isEmpty(), 20000);
        // The replies have been handled once the order marker's has; whatever the screen asked
        // of the store then has been done by the time a read comes back.
        m_backends->web.requestsBeforeMarker();
        std::optional<QString> now;
        bool read = false;
        store.read("password", [&](std::optional<QString> secret) {
            now = secret;
            read = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(read, 10000);
        // A missing entry is read as an empty optional and becomes "", which is how the first row
        // writes "nothing stored".
        QCOMPARE(now.value_or(QString()), stored);
    }

    void rememberedAccountComesBack()
    {
        m_backends->web.setReply("ClientUser.Login_New", userDocument);
        m_screen->txtun()->setText("acc");
        m_screen->txtpwd()->setText("secret");
        m_screen->cbMM()->setSelected(true);
        m_screen->cbLiuLiang()->setSelected(true);
        tap(m_screen->btnLogin());
        QTRY_VERIFY_WITH_TIMEOUT(m_main->home->isVisible(), 20000);

        // Inputs and box are changed after the sign-in, so the values found below can only have
        // come back through Show.
        m_screen->txtun()->setText("other");
        m_screen->txtpwd()->setText("typed");
        m_screen->cbLiuLiang()->setSelected(false);
        m_screen->Show();
        // Account and box are there as soon as Show returns, while the password has to be waited
        // for because the store answers later.
        QCOMPARE(m_screen->txtun()->text(), QString("acc"));
        QVERIFY(m_screen->cbLiuLiang()->selected());
        QVERIFY(GlobalObject::GlobalSO()->value("RoomClass").isNull());
        if (!qEnvironmentVariableIsSet("QUORVEL_NO_KEYRING"))
            QTRY_COMPARE_WITH_TIMEOUT(m_screen->txtpwd()->text(), QString("secret"), 10000);
        else
            QCOMPARE(m_screen->txtpwd()->text(), QString("typed")); // nothing to remember it with
    }

    // The version file is compared with 1.0.0 as plain text: any difference asks for an update,
    // even an older number or a mere line break.
    void versionCheck_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("prompt");
        QTest::newRow("newer") << QByteArray("1.2.0") << true;
        QTest::newRow("older counts too") << QByteArray("0.9") << true;
        QTest::newRow("trailing line break differs") << QByteArray("1.0.0\n") << true;
        QTest::newRow("equal") << QByteArray("1.0.0") << false;
    }
    void versionCheck()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, prompt);
        // The screen from init has already been shown, so all is built again with the version in
        // place before the new screen asks for it.
        cleanup();
        m_backends = std::make_unique<SignInBackends>();
        m_backends->version = file;
        m_main = std::make_unique<RecordingFirstView>(&m_backends->window);
        m_screen = new login(m_main.get(), &m_backends->window);
        m_screen->Show();
        // The file's text goes into the question untrimmed, so the row with a line break expects
        // that break before the closing bracket.
        const QString text = "版本更新|系统监测到您当前的客户端版本为(1.0.0)，是否更新到最新版(" + QString::fromUtf8(file) + ")";
        if (!prompt) {
            // A missing alert proves something only after the version was fetched and handled, so
            // the request is awaited first and the marker after it.
            QTRY_VERIFY_WITH_TIMEOUT(m_backends->download.requestLines().contains("GET /version.txt HTTP/1.1"), 20000);
            m_backends->download.requestsBeforeMarker();  // the version has been read
            QVERIFY(m_backends->openAlerts().isEmpty());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_backends->openAlerts().contains(text), 20000);
        tap(m_backends->lastAlert()->alertOk());
        QCOMPARE(m_backends->opened, QStringList{"https://" + m_backends->web.host() + "/mobile/update.html"});
    }

    void unansweredPromptClosesByItself()
    {
        // Created before the new screen, so that the prompt's time can be moved on by advance
        // without a real wait.
        ManualClock clock;
        cleanup();
        m_backends = std::make_unique<SignInBackends>();
        m_backends->version = "2.0";
        m_main = std::make_unique<RecordingFirstView>(&m_backends->window);
        m_screen = new login(m_main.get(), &m_backends->window);
        m_screen->Show();
        QTRY_COMPARE_WITH_TIMEOUT(m_backends->openAlerts().size(), 1, 20000);
        // The prompt goes away after five seconds. The empty list of opened pages below shows that
        // this does not count as a yes.
        clock.advance(5000);
        QVERIFY(m_backends->openAlerts().isEmpty());
        QVERIFY(m_backends->opened.isEmpty());
    }

    void newsTicker()
    {
        ManualClock clock;
        cleanup();
        m_backends = std::make_unique<SignInBackends>();
        // Must be set before the screen is shown, because the screen asks for the news by itself.
        m_backends->web.setReply("Information.GetTopCount",
                                 "<NewDataSet><msg><id>11</id><title>甲</title><adtime>1-1</adtime></msg>"
                                 "<msg><id>12</id><title>乙</title><adtime>1-2</adtime></msg>"
                                 "<msg><id>13</id><title>丙</title><adtime>1-3</adtime></msg></NewDataSet>");
        m_main = std::make_unique<RecordingFirstView>(&m_backends->window);
        m_screen = new login(m_main.get(), &m_backends->window);
        m_screen->resize(640, 960);
        m_backends->window.show();
        m_screen->Show();
        MyLabel* label = m_screen->newslabel();
        // The label joins title and date with a run of blanks, starting with the first item.
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QString("甲     1-1"), 20000);
        QVERIFY(serviceLines().last().contains("&method=Information.GetTopCount&typeid=0&count=3&t="));
        clock.advance(3000);
        QCOMPARE(label->text(), QString("乙     1-2"));
        // The ticker steps every 3000 ms: the first step showed 乙, and these two go on to 丙 and
        // round again to 甲.
        clock.advance(6000);
        QCOMPARE(label->text(), QString("甲     1-1"));
        // A tap opens the item showing at that moment; 甲 has the id 11.
        tap(label);
        QCOMPARE(m_backends->opened.last(), "https://" + m_backends->web.host() + "/mobile/news.aspx?id=11");
        // Three steps were taken above, so 47 more bring the count to 50.
        clock.advance(47 * 3000);
        QCOMPARE(m_screen->news()->newstimer()->currentCount(), 50);
        const QString standing = label->text();
        // Would be ten more steps if the ticker were still running.
        clock.advance(30000);
        QCOMPARE(label->text(), standing); // stands still after 50 ticks
        m_screen->grab().save(QDir::temp().filePath("quorvel-login.png"));
    }

    void enterSendsNothing()
    {
        m_screen->txtun()->setText("a");
        m_screen->txtpwd()->setText("b");
        QTest::keyClick(m_screen->txtpwd(), Qt::Key_Return);
        // Waits until a request set off by the Return key would have arrived; only then does a
        // count of zero mean anything.
        m_backends->web.requestsBeforeMarker();
        QCOMPARE(serviceLines().size(), 0);
    }

private:
    // The web-service requests, leaving out the news the screen asks for by itself.
    QList<QByteArray> serviceLines() const
    {
        QList<QByteArray> lines;
        // The news request is kept only for newsTicker, which tests it; elsewhere its arrival at
        // any moment would upset the counts. The QByteArray makes the comparison of the function
        // name one of text and not of pointers.
        for (const QByteArray& line : m_backends->web.requestLines())
            if (!line.contains("Information.GetTopCount") || QTest::currentTestFunction() == QByteArray("newsTicker"))
                lines << line;
        return lines;
    }

    // Declared before the view, so if members are destroyed without cleanup the view goes first
    // and the window after it.
    std::unique_ptr<SignInBackends> m_backends;
    std::unique_ptr<RecordingFirstView> m_main;
    // A plain pointer, deleted by cleanup, which runs after each test.
    login* m_screen = nullptr;
};

QTEST_MAIN(tst_SignIn)
#include "tst_SignIn.moc"
