#include <QButtonGroup>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTcpServer>
#include <QtTest>

#include "DemoRegistration.h"
#include "FakeWebService.h"
#include "TestCa.h"
#include "app/AlertShow.h"
#include "app/AppConfig.h"
#include "app/AppStyle.h"
#include "app/FirstView.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "login/reg.h"
#include "platform/ManualClock.h"
#include "skins/SkinButton.h"

namespace {

// The first view as the form sees it; the form only ever hides itself.
class QuietFirstView : public FirstView {
public:
    void LoginSuccess() override {}
    void LoginOut() override {}
    void ReLogin() override {}
    QWidget* loginview() const override { return nullptr; }
    QWidget* homeview() const override { return nullptr; }
    QWidget* regview() const override { return nullptr; }
    QWidget* roomview() const override { return nullptr; }
    QWidget* mianbanview() const override { return nullptr; }
    void showLogin() override {}
    void showLobby() override {}
    void showRegistration() override {}
    void showRoom(const std::shared_ptr<RoomRecord>&) override {}
    void showSystemPanel(const QString&) override {}
    bool leaveRoom() override { return true; }
};

const QByteArray ApiKey = "R3gK3yR3gK3y0001";

// Words at the end of the shared list that the form leaves out of its own list.
const QString SharedTail = QStringLiteral(",tailwa,tailwb,tailwc,tailwd");

struct Fields {
    QString account, nick, password, password1, qq, email, tel;
};

} // namespace

Q_DECLARE_METATYPE(Fields)

class tst_Registration : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_ca.ok());
        QVERIFY(m_web.start(m_ca.certFile(), m_ca.keyFile()));
        Size::setClient(640, 960);
        AppStyle::install();
        m_web.setPage("/2015/checkreg.aspx", [this](const FakeRequest&) { return m_pageReply; });
    }

    void init()
    {
        AppConfig config;
        config.webHost = m_web.host();
        config.apiKey = QString::fromLatin1(ApiKey);
        config.extraCaFile = m_ca.caFile();
        config.dataDir = m_dir.path();
        config.filtstr = AppConfig::defaultForbiddenWords() + SharedTail;
        AppConfig::setCurrent(config);
        m_clock = std::make_unique<ManualClock>(
            QDateTime(QDate(2026, 12, 15), QTime(17, 58, 51), Qt::OffsetFromUTC, 8 * 3600));
        m_pageReply = "1";
        m_web.setReply("User.Reg", "1");

        m_window = std::make_unique<QWidget>();
        // The sign-in screen beneath, as a plain colour.
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, QColor(0x20, 0x50, 0x90));
        m_window->setPalette(palette);
        m_window->setAutoFillBackground(true);
        m_window->resize(640, 960);
        Alert::setHost(m_window.get());
        m_form = new reg(&m_main, m_window.get());
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        m_form->Show();
    }

    void cleanup()
    {
        m_window.reset();
        Alert::setHost(nullptr);
        Global::tearDown();
        GlobalObject::tearDown();
        m_clock.reset();
    }

    void opensAsBuilt()
    {
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_form->geometry(), m_window->rect());
        QCOMPARE(label("lbsystem")->text(), QStringLiteral("注册帐号"));
        for (const char* name : {"lbhaveaccount", "lbhavenickname", "lberrorpwd"})
            QVERIFY2(!label(name)->isVisible(), name);
        QVERIFY(button("boy")->isChecked());
        QVERIFY(!button("girl")->isChecked());
        QVERIFY(registerButton()->isEnabled());
        QCOMPARE(registerButton()->label(), QStringLiteral("立即注册"));
        QCOMPARE(registerButton()->skinClass(), QStringLiteral("MainButton"));
        QCOMPARE(button("btnsystemclose")->skinClass(), QStringLiteral("MainButton1"));
        QCOMPARE(input("txtPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(input("txtPassword1")->echoMode(), QLineEdit::Password);
        // Every caption and hint a player reads.
        QStringList shown;
        for (MyLabel* l : m_form->findChildren<MyLabel*>())
            if (l->isVisible())
                shown << l->text();
        for (const char* text : {"登录帐号：", "6-20位字母数字和下划线", "游戏性别：", "游戏昵称：",
                                 "20个字符以内，不可包含尖括号和大括号等特殊字符", "登录密码：", "确认密码：",
                                 "6-16位，建议由数字、大小写字母以及特殊字符组成", "常用 QQ：",
                                 "注册后不可修改，凭此QQ联系客服可找回账号和密码 ", "注册邮箱：",
                                 "注册后不可修改，凭此邮件联系客服可找回账号和密码", "联系电话：",
                                 "注册后不可修改，凭此手机联系客服可找回账号和密码", "男生", "女生"})
            QVERIFY2(shown.contains(QString::fromUtf8(text)), text);

        m_form->grab().save(QDir::temp().filePath("quorvel-reg.png"));
    }

    void inputsKeepToTheirLimits()
    {
        QLineEdit* account = input("txtAccount");
        QTest::keyClicks(account, "ab c-d.E_9!");
        commit(account, QStringLiteral("中文"));
        QCOMPARE(account->text(), QStringLiteral("abcdE_9"));
        account->insert("x-y z");
        QCOMPARE(account->text(), QStringLiteral("abcdE_9xyz"));
        QTest::keyClicks(account, QString(30, u'w'));
        QCOMPARE(account->text().size(), 20);

        QLineEdit* nick = input("txtNickName");
        commit(nick, QString(25, u'狼'));
        QCOMPARE(nick->text(), QString(20, u'狼'));
        QTest::keyClicks(input("txtPassword"), QString(20, u'p'));
        QCOMPARE(input("txtPassword")->text().size(), 16);
        QTest::keyClicks(input("txtQQ"), QString(40, u'1'));
        QCOMPARE(input("txtQQ")->text().size(), 40);
    }

    void checksRefuseInOrder_data()
    {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("message");
        const Fields ok{"wolf_01", "夜狼", "secret", "secret", "12345", "a@b.c", "13800000000"};
        auto with = [&](auto change) {
            Fields f = ok;
            change(f);
            return f;
        };
        QTest::newRow("nothing typed") << Fields{} << "请输入账号";
        QTest::newRow("account empty, rest filled") << with([](Fields& f) { f.account.clear(); }) << "请输入账号";
        QTest::newRow("forbidden word inside the account")
            << with([](Fields& f) { f.account = "xxfuckyy"; }) << "您的账号包含过滤词，无法注册！";
        QTest::newRow("forbidden word before a bad nickname")
            << with([](Fields& f) { f.account = "sb250"; f.nick = "{x}"; }) << "您的账号包含过滤词，无法注册！";
        QTest::newRow("forbidden word in another case passes")
            << with([](Fields& f) { f.account = "xxFUCKyy"; f.nick.clear(); }) << "请输入昵称";
        QTest::newRow("last four shared words are not the form's")
            << with([](Fields& f) { f.account = "tailwd_1"; f.nick.clear(); }) << "请输入昵称";
        QTest::newRow("nickname empty") << with([](Fields& f) { f.nick.clear(); }) << "请输入昵称";
        QTest::newRow("nickname of ideographic spaces")
            << with([](Fields& f) { f.nick = QString(2, QChar(0x3000)); }) << "请输入昵称";
        QTest::newRow("nickname with a brace") << with([](Fields& f) { f.nick = "夜{狼"; }) << "昵称里不能包含<>{}等特殊字符";
        QTest::newRow("nickname with an angle bracket")
            << with([](Fields& f) { f.nick = "a>b"; f.password.clear(); }) << "昵称里不能包含<>{}等特殊字符";
        QTest::newRow("password empty") << with([](Fields& f) { f.password.clear(); f.qq.clear(); }) << "请输入密码";
        QTest::newRow("passwords differ") << with([](Fields& f) { f.password1 = "secreT"; }) << "密码不一致";
        QTest::newRow("confirmation empty") << with([](Fields& f) { f.password1.clear(); }) << "密码不一致";
        QTest::newRow("e-mail missing") << with([](Fields& f) { f.email.clear(); })
                                        << "请输入您的联系信息，方便以后找回密码！";
        QTest::newRow("QQ missing") << with([](Fields& f) { f.qq.clear(); }) << "请输入您的联系信息，方便以后找回密码！";
        QTest::newRow("telephone missing") << with([](Fields& f) { f.tel.clear(); })
                                           << "请输入您的联系信息，方便以后找回密码！";
    }

    void checksRefuseInOrder()
    {
        QFETCH(Fields, fields);
        QFETCH(QString, message);
        fill(fields);
        const qsizetype before = m_web.requestLines().size();
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        QCOMPARE(openAlerts(), QStringList{message});
        QVERIFY(registerButton()->isEnabled());
        // The button works again at once: a second tap refuses the same way.
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        QCOMPARE(openAlerts(), QStringList({message, message}));
        QTest::qWait(200);
        QCOMPARE(m_web.requestLines().size(), before);
        QVERIFY(m_form->isVisible());
    }

    void requestCarriesItsSeventeenParameters()
    {
        fill({"wolf_01", QStringLiteral("  夜狼 a\u3000"), "p+q+r ", "p+q+r ", "10086", "me@x.cn", "138 0000"});
        QTest::mouseClick(button("girl"), Qt::LeftButton);
        QVERIFY(button("girl")->isChecked());
        QCOMPARE(sendAndWait(), QByteArray("GET /Service/Service.aspx?api_key=") + ApiKey
                                    + "&method=User.Reg&un=wolf_01&nn=%u591C%u72FC%20a&qq=10086&tel=138%200000"
                                      "&pwd=p%2Bq+r%20&email=me@x.cn&sex=false&body=1&head=1&hair=1&eye=1"
                                      "&eyebrow=1&ear=1&nose=1&mouth=1&tjid=0&tjm="
                                      "&t=Tue%20Dec%2015%2017:58:51%20GMT+0800%202026 HTTP/1.1");

        // A password of blanks is a password; the preselected "男生" sends "true".
        fill({"wolf_02", "b", "  ", "  ", "1", "e", "2"});
        QTest::mouseClick(button("boy"), Qt::LeftButton);
        const QByteArray second = sendAndWait();
        QVERIFY2(second.contains("&pwd=%20%20&") && second.contains("&sex=true&"), second);
    }

    void doubleTapSendsOneRequest()
    {
        fill({"wolf_01", "夜狼", "secret", "secret", "1", "e", "2"});
        const qsizetype before = regRequests();
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        QVERIFY(!registerButton()->isEnabled());
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        QTest::mouseDClick(registerButton(), Qt::LeftButton);
        // Opening the form again while the request is out does not open the button.
        m_form->Show();
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts(), QStringList{"恭喜，注册成功！"}, 20000);
        QTest::qWait(200);
        QCOMPARE(regRequests(), before + 1);
        QVERIFY(registerButton()->isEnabled());
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("created") << QByteArray("1") << "恭喜，注册成功！" << false;
        QTest::newRow("account taken") << QByteArray("2") << "对不起，此用户名已经被注册了！" << true;
        QTest::newRow("nickname taken") << QByteArray("3") << "对不起，昵称已经被占用" << true;
        QTest::newRow("other text shown as it is") << QByteArray("注册过于频繁") << "注册过于频繁" << true;
        QTest::newRow("1 with a line break is no success") << QByteArray("1\n") << "1\n" << true;
        QTest::newRow("empty reply") << QByteArray() << "" << true;
    }

    void replies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(bool, staysOpen);
        m_web.setReply("User.Reg", reply);
        fill({"wolf_01", "夜狼", "secret", "secret", "1", "e", "2"});
        sendAndWait();
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts(), QStringList{message}, 20000);
        QCOMPARE(alertTitles(), QStringList{"系统提示"});
        QCOMPARE(m_form->isVisible(), staysOpen);
        QVERIFY(registerButton()->isEnabled());
        // Nothing typed is cleared, whatever the answer.
        m_form->Show();
        QCOMPARE(input("txtAccount")->text(), QStringLiteral("wolf_01"));
        QCOMPARE(input("txtPassword1")->text(), QStringLiteral("secret"));
    }

    void failedRequestFreesTheButtonAndSaysSo()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        AppConfig config = AppConfig::current();
        config.webHost = QString("127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        AppConfig::setCurrent(config);
        Global::tearDown();
        GlobalObject::tearDown();

        fill({"wolf_01", "夜狼", "secret", "secret", "1", "e", "2"});
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        QVERIFY(!registerButton()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts(), QStringList{"网络异常，请检查网络环境"}, 20000);
        QVERIFY(registerButton()->isEnabled());
        QVERIFY(m_form->isVisible());
        // The next tap tries again.
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts().size(), 2, 20000);

        // A failed availability check changes no label.
        m_pageReply = "0";
        leave(input("txtAccount"));
        QTest::qWait(300);
        QVERIFY(!label("lbhaveaccount")->isVisible());
    }

    void availabilityChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("requestLine");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("below");
        QTest::newRow("account") << "txtAccount" << "wolf_01"
                                 << QByteArray("GET /2015/checkreg.aspx?t=account&n=wolf_01 HTTP/1.1")
                                 << "lbhaveaccount" << "txtNickName";
        QTest::newRow("chinese nickname") << "txtNickName" << "夜狼"
                                          << QByteArray("GET /2015/checkreg.aspx?t=nick&n=%u591C%u72FC HTTP/1.1")
                                          << "lbhavenickname" << "txtPassword";
        QTest::newRow("nickname sent as typed") << "txtNickName" << " a+b é"
                                                << QByteArray("GET /2015/checkreg.aspx?t=nick&n=%20a+b%20%E9 HTTP/1.1")
                                                << "lbhavenickname" << "txtTel";
    }

    void availabilityChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QByteArray, requestLine);
        QFETCH(QString, message);
        QFETCH(QString, below);
        QLineEdit* edit = input(field);
        MyLabel* taken = label(message);
        const int belowAt = input(below)->mapTo(m_form, QPoint()).y();

        commit(edit, typed);
        m_pageReply = "0";
        const qsizetype before = m_web.requestLines().size();
        leave(edit);
        QTRY_VERIFY_WITH_TIMEOUT(taken->isVisible(), 20000);
        QCOMPARE(m_web.requestLines().size(), before + 1);
        QCOMPARE(m_web.requestLines().last(), requestLine);
        QVERIFY(!requestLine.contains("api_key"));
        QTRY_VERIFY(input(below)->mapTo(m_form, QPoint()).y() >= belowAt + taken->height());
        if (field == "txtAccount")
            m_form->grab().save(QDir::temp().filePath("quorvel-reg-taken.png"));

        // Left empty: nothing is asked and the message stays.
        edit->clear();
        leave(edit);
        QTest::qWait(300);
        QCOMPARE(m_web.requestLines().size(), before + 1);
        QVERIFY(taken->isVisible());

        // Free now ("0" with a line break is not "0"): the message goes, the rows move back.
        commit(edit, typed);
        m_pageReply = "0\n";
        leave(edit);
        QTRY_VERIFY_WITH_TIMEOUT(!taken->isVisible(), 20000);
        QTRY_COMPARE(input(below)->mapTo(m_form, QPoint()).y(), belowAt);
    }

    void passwordsAreComparedAsTheConfirmationIsLeft()
    {
        QLineEdit* password = input("txtPassword");
        QLineEdit* confirmation = input("txtPassword1");
        MyLabel* mismatch = label("lberrorpwd");
        QTest::keyClicks(password, "abc");
        leave(password);
        QVERIFY(!mismatch->isVisible());
        QTest::keyClicks(confirmation, "abd");
        leave(confirmation);
        QVERIFY(mismatch->isVisible());
        confirmation->clear();
        QTest::keyClicks(confirmation, "abc");
        leave(confirmation);
        QVERIFY(!mismatch->isVisible());
        // Changing the password alone shows nothing until the confirmation is left again.
        QTest::keyClicks(password, "x");
        leave(password);
        QVERIFY(!mismatch->isVisible());
        leave(confirmation);
        QVERIFY(mismatch->isVisible());
        // Two empty inputs agree.
        password->clear();
        confirmation->clear();
        leave(confirmation);
        QVERIFY(!mismatch->isVisible());
    }

    void closingAndOpeningKeepsTheForm()
    {
        fill({"wolf_01", "夜狼", "abc", "abd", "1", "e", "2"});
        leave(input("txtPassword1"));
        QTest::mouseClick(button("girl"), Qt::LeftButton);
        QTest::mouseClick(button("btnsystemclose"), Qt::LeftButton);
        QVERIFY(!m_form->isVisible());
        m_form->Show();
        QVERIFY(m_form->isVisible());
        QCOMPARE(input("txtNickName")->text(), QStringLiteral("夜狼"));
        QCOMPARE(input("txtPassword1")->text(), QStringLiteral("abd"));
        QVERIFY(button("girl")->isChecked());
        QVERIFY(label("lberrorpwd")->isVisible());
    }

    void replyAfterClosingIsStillHandled()
    {
        fill({"wolf_01", "夜狼", "secret", "secret", "1", "e", "2"});
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        QTest::mouseClick(button("btnsystemclose"), Qt::LeftButton);
        QVERIFY(!m_form->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts(), QStringList{"恭喜，注册成功！"}, 20000);
        QVERIFY(!m_form->isVisible());
        QVERIFY(registerButton()->isEnabled());
    }

    void newAccountIsKnownToTheDemoBackend()
    {
        DemoAccounts accounts;
        FakeWebService web;
        DemoRegistration::install(web, accounts);
        QVERIFY(web.start(m_ca.certFile(), m_ca.keyFile()));
        AppConfig config = AppConfig::current();
        config.webHost = web.host();
        AppConfig::setCurrent(config);
        Global::tearDown();
        GlobalObject::tearDown();

        fill({"new_wolf", QStringLiteral("夜狼 a+b"), "pw+1 x", "pw+1 x", "1", "e", "2"});
        sendAndWait();
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts(), QStringList{"恭喜，注册成功！"}, 20000);
        QVERIFY(accounts.check("new_wolf", "pw+1 x"));
        QVERIFY(accounts.hasNickName(QStringLiteral("夜狼 a+b")));
        QVERIFY(!accounts.check("new_wolf", "pw+1"));

        // Now taken: the page says so, and a second registration is refused.
        m_form->Show();
        leave(input("txtAccount"));
        QTRY_VERIFY_WITH_TIMEOUT(label("lbhaveaccount")->isVisible(), 20000);
        sendAndWait();
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts().last(), QStringLiteral("对不起，此用户名已经被注册了！"), 20000);
        input("txtAccount")->clear();
        QTest::keyClicks(input("txtAccount"), "DEMO");
        sendAndWait();
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts().last(), QStringLiteral("对不起，此用户名已经被注册了！"), 20000);
        input("txtAccount")->clear();
        QTest::keyClicks(input("txtAccount"), "other_wolf");
        sendAndWait();
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts().last(), QStringLiteral("对不起，昵称已经被占用"), 20000);
        QCOMPARE(accounts.accounts().size(), 2);
    }

private:
    QLineEdit* input(const QString& name) const { return m_form->findChild<QLineEdit*>(name); }
    MyLabel* label(const QString& name) const { return m_form->findChild<MyLabel*>(name); }
    SkinButton* button(const QString& name) const { return m_form->findChild<SkinButton*>(name); }
    SkinButton* registerButton() const { return button("btnreg"); }

    // Text as an input method delivers it (how Chinese reaches an input).
    static void commit(QLineEdit* edit, const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(edit, &event);
    }

    void fill(const Fields& f)
    {
        const std::pair<const char*, QString> values[] = {
            {"txtAccount", f.account}, {"txtNickName", f.nick}, {"txtPassword", f.password},
            {"txtPassword1", f.password1}, {"txtQQ", f.qq}, {"txtEmail", f.email}, {"txtTel", f.tel}};
        for (const auto& [name, value] : values) {
            input(name)->clear();
            commit(input(name), value);
            QCOMPARE(input(name)->text(), value);
        }
    }

    // Gives the input the focus with a tap, then taps elsewhere (the QQ input, or the e-mail
    // input when leaving the QQ input), as a player moves on.
    void leave(QLineEdit* edit)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(edit->hasFocus());
        QLineEdit* next = edit == input("txtQQ") ? input("txtEmail") : input("txtQQ");
        QTest::mouseClick(next, Qt::LeftButton);
        QTRY_VERIFY(!edit->hasFocus());
    }

    QList<AlertShow*> alerts() const
    {
        QList<AlertShow*> open;
        for (AlertShow* box : m_window->findChildren<AlertShow*>())
            if (box->isOpen())
                open << box;
        return open;
    }
    QStringList openAlerts() const
    {
        QStringList messages;
        for (AlertShow* box : alerts())
            messages << box->message();
        return messages;
    }
    QStringList alertTitles() const
    {
        QStringList titles;
        for (AlertShow* box : alerts())
            titles << box->title();
        return titles;
    }

    qsizetype regRequests() const
    {
        qsizetype count = 0;
        for (const QByteArray& line : m_web.requestLines())
            count += line.contains("&method=User.Reg&") ? 1 : 0;
        return count;
    }

    // Taps the register button and waits for the answer; gives the request line it sent (when
    // it went to the usual fake service).
    QByteArray sendAndWait()
    {
        const qsizetype before = m_web.requestLines().size();
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([this] { return registerButton()->isEnabled(); }, 20000))
            return "no answer";
        return m_web.requestLines().size() > before ? m_web.requestLines().last() : QByteArray();
    }

    TestCa m_ca;
    FakeWebService m_web;
    QTemporaryDir m_dir;
    QuietFirstView m_main;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<QWidget> m_window;
    reg* m_form = nullptr;
    QByteArray m_pageReply = "1";
};

QTEST_MAIN(tst_Registration)
#include "tst_Registration.moc"
