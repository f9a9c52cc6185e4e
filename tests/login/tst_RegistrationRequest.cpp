/*
 * Taps the register button with many sets of fields and checks the alert, the request line and the
 * state of the form afterwards. Refused input must produce an alert and no request; accepted input
 * disables the button until the request has ended, and the answer decides the alert and whether
 * the form closes. Replies are set per service method before the tap. Two tests redirect the form
 * with useWebHost, one to a port that refuses connections and one to a backend that keeps
 * accounts, so there a later attempt depends on the earlier ones.
 */
#include <QLineEdit>
#include <QTcpServer>
#include <QtTest>

#include "DemoRegistration.h"
#include "RegistrationFixture.h"
#include "app/AppConfig.h"
#include "app/MyLabel.h"
#include "login/reg.h"
#include "skins/SkinButton.h"

// The register button: the checks in their order, the "User.Reg" request, its answers, and a
// request that never gets one.
class tst_RegistrationRequest : public RegistrationFixture {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(startService()); }
    void init() { openForm(); }
    void cleanup() { closeForm(); }

    // Rows that break two fields pin down the order: the message must belong to the earlier check.
    // Together they give account, forbidden word, nickname, password, confirmation, contact
    // details.
    void checksRefuseInOrder_data()
    {
        QTest::addColumn<RegFields>("fields");
        QTest::addColumn<QString>("message");
        // The values stand in the order account, nick, password, password1, qq, email, tel. This
        // set passes the checks, so a row fails just for what it changes.
        const RegFields ok{"wolf_01", "夜狼", "secret", "secret", "12345", "a@b.c", "13800000000"};
        // Works on a copy of ok, so the changes of one row do not carry over to the next.
        auto with = [&](auto change) {
            RegFields f = ok;
            change(f);
            return f;
        };
        // Every field is empty, yet one message is expected: the first check that fails ends the
        // run.
        QTest::newRow("nothing typed") << RegFields{} << "请输入账号";
        QTest::newRow("account empty, rest filled") << with([](RegFields& f) { f.account.clear(); }) << "请输入账号";
        // The word is found with other letters on both sides, so the account is searched for it
        // and not compared as a whole.
        QTest::newRow("forbidden word inside the account")
            << with([](RegFields& f) { f.account = "xxfuckyy"; }) << "您的账号包含过滤词，无法注册！";
        QTest::newRow("forbidden word before a bad nickname")
            << with([](RegFields& f) { f.account = "sb250"; f.nick = "{x}"; }) << "您的账号包含过滤词，无法注册！";
        // The empty nickname serves as a probe: its message can appear only after the account has
        // passed the word check, and no request is needed to see that.
        QTest::newRow("forbidden word in another case passes")
            << with([](RegFields& f) { f.account = "xxFUCKyy"; f.nick.clear(); }) << "请输入昵称";
        // Uses the same probe as the row above.
        QTest::newRow("last four shared words are not the form's")
            << with([](RegFields& f) { f.account = "tailwd_1"; f.nick.clear(); }) << "请输入昵称";
        QTest::newRow("nickname empty") << with([](RegFields& f) { f.nick.clear(); }) << "请输入昵称";
        // U+3000 counts as blank, so a nickname made of nothing else is treated as empty.
        QTest::newRow("nickname of ideographic spaces")
            << with([](RegFields& f) { f.nick = QString(2, QChar(0x3000)); }) << "请输入昵称";
        QTest::newRow("nickname with a brace") << with([](RegFields& f) { f.nick = "夜{狼"; }) << "昵称里不能包含<>{}等特殊字符";
        QTest::newRow("nickname with an angle bracket")
            << with([](RegFields& f) { f.nick = "a>b"; f.password.clear(); }) << "昵称里不能包含<>{}等特殊字符";
        // The confirmation still holds "secret" and the QQ number is missing, so this also shows
        // that the empty password is reported before the mismatch and before the contact details.
        QTest::newRow("password empty") << with([](RegFields& f) { f.password.clear(); f.qq.clear(); }) << "请输入密码";
        // The two differ only in the case of the last letter, so the comparison is exact.
        QTest::newRow("passwords differ") << with([](RegFields& f) { f.password1 = "secreT"; }) << "密码不一致";
        QTest::newRow("confirmation empty") << with([](RegFields& f) { f.password1.clear(); }) << "密码不一致";
        // Each of the three contact fields is required by itself; this row and the next two leave
        // out one at a time and expect the same message.
        QTest::newRow("e-mail missing") << with([](RegFields& f) { f.email.clear(); })
                                        << "请输入您的联系信息，方便以后找回密码！";
        QTest::newRow("QQ missing") << with([](RegFields& f) { f.qq.clear(); }) << "请输入您的联系信息，方便以后找回密码！";
        QTest::newRow("telephone missing") << with([](RegFields& f) { f.tel.clear(); })
                                           << "请输入您的联系信息，方便以后找回密码！";
    }

    // The list as quorvel.conf writes it, entries joined by ",": the form refuses an account
    // that holds one of them (the form leaves out the shared list's last four entries).
    void forbiddenWordsFromTheSettingsFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("quorvel.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Six entries are written: the last four, t1 to t4, do not reach the form, which leaves
        // two that it refuses.
        file.write("forbidden-words=wolfpack,狼人,t1,t2,t3,t4\n");
        // Closing flushes what QFile has buffered; without it the load below could read an empty
        // file.
        file.close();
        // The word list is handed over as a form is opened, so the form from init has to go before
        // one with the new list can be made.
        closeForm();
        openForm(AppConfig::load(file.fileName(), {}).filtstr);
        fill({"a_wolfpack", "夜狼", "secret", "secret", "12345", "a@b.c", "13800000000"});
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        QCOMPARE(openAlerts(), QStringList{"您的账号包含过滤词，无法注册！"});
        // "a_t1" contains t1, the third of the six entries and thus the first of the four left
        // out.
        fill({"a_t1", "夜狼", "secret", "secret", "12345", "a@b.c", "13800000000"});
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        // The last four entries are not the form's: that account goes to the service.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(m_web.requestLines().begin(), m_web.requestLines().end(),
                                             [](const QByteArray& line) { return line.contains("User.Reg"); }),
                                 20000);
    }

    void checksRefuseInOrder()
    {
        QFETCH(RegFields, fields);
        QFETCH(QString, message);
        fill(fields);
        const qsizetype before = m_web.requestLines().size();
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        QCOMPARE(openAlerts(), QStringList{message});
        QVERIFY(registerButton()->isEnabled());
        // The button works again at once: a second tap refuses the same way.
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        // The first alert is still open when the second tap comes, so the list holds the message
        // twice.
        QCOMPARE(openAlerts(), QStringList({message, message}));
        // The marker gives a request sent by mistake time to arrive before the count is compared.
        QCOMPARE(m_web.requestsBeforeMarker().size(), before);
        QVERIFY(m_form->isVisible());
    }

    void requestCarriesItsSeventeenParameters()
    {
        // The nickname has blanks at both ends, an ideographic one among them, and these are cut
        // off; the blank inside it stays. The password's trailing blank must be sent, as it
        // belongs to the password.
        fill({"wolf_01", QStringLiteral("  夜狼 a\u3000"), "p+q+r ", "p+q+r ", "10086", "me@x.cn", "138 0000"});
        QTest::mouseClick(button("girl"), Qt::LeftButton);
        QVERIFY(button("girl")->isChecked());
        // The seventeen run from un to tjm, with api_key and method in front and t behind. The
        // whole line is compared, so order and escaping count as well. In pwd the first plus
        // becomes %2B and the second stays a plus, while the @ of the address is sent as it is.
        QCOMPARE(sendAndWait(), QByteArray("GET /Service/Service.aspx?api_key=") + ApiKey
                                    + "&method=User.Reg&un=wolf_01&nn=%u591C%u72FC%20a&qq=10086&tel=138%200000"
                                      "&pwd=p%2Bq+r%20&email=me@x.cn&sex=false&body=1&head=1&hair=1&eye=1"
                                      "&eyebrow=1&ear=1&nose=1&mouth=1&tjid=0&tjm="
                                      "&t=Tue%20Dec%2015%2017:58:51%20GMT+0800%202026 HTTP/1.1");

        // A password of blanks is a password; the preselected "男生" sends "true".
        fill({"wolf_02", "b", "  ", "  ", "1", "e", "2"});
        // The first round chose the other button, so the choice has to be put back before sex=true
        // can be expected.
        QTest::mouseClick(button("boy"), Qt::LeftButton);
        const QByteArray second = sendAndWait();
        // The ampersands on both sides fix the full value: exactly two blanks, neither trimmed nor
        // followed by more. On failure the line itself is printed.
        QVERIFY2(second.contains("&pwd=%20%20&") && second.contains("&sex=true&"), second);
    }

    void doubleTapSendsOneRequest()
    {
        fill({"wolf_01", "夜狼", "secret", "secret", "1", "e", "2"});
        const qsizetype before = regRequests();
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        // The button is disabled within the tap itself, before any event loop runs, so a quick
        // second tap finds it closed.
        QVERIFY(!registerButton()->isEnabled());
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        QTest::mouseDClick(registerButton(), Qt::LeftButton);
        // A tap that reached the handler all the same is turned away by the guard.
        m_form->Reg();
        // Opening the form again while the request is out does not open the button.
        m_form->Show();
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        // Exactly one alert is expected; a second request would bring a second answer and a second
        // alert.
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts(), QStringList{"恭喜，注册成功！"}, 20000);
        // Called for its wait alone: a duplicate still on its way would have arrived before the
        // next line counts.
        m_web.requestsBeforeMarker();
        QCOMPARE(regRequests(), before + 1);
        QVERIFY(registerButton()->isEnabled());
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        // Only the answer "1" closes the form; after the others the user can correct the input and
        // try again.
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("created") << QByteArray("1") << "恭喜，注册成功！" << false;
        QTest::newRow("account taken") << QByteArray("2") << "对不起，此用户名已经被注册了！" << true;
        QTest::newRow("nickname taken") << QByteArray("3") << "对不起，昵称已经被占用" << true;
        QTest::newRow("other text shown as it is") << QByteArray("注册过于频繁") << "注册过于频繁" << true;
        // The reply is compared whole and not trimmed, so "1" with a line break falls through to
        // the texts shown as they are.
        QTest::newRow("1 with a line break is no success") << QByteArray("1\n") << "1\n" << true;
        // Even an empty answer opens an alert, with an empty text, so the user sees that the
        // request has ended.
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
        // The alert has been waited for, so the answer has been handled when the visibility is
        // read.
        QCOMPARE(m_form->isVisible(), staysOpen);
        QVERIFY(registerButton()->isEnabled());
        // Nothing typed is cleared, whatever the answer.
        m_form->Show();
        QCOMPARE(input("txtAccount")->text(), QStringLiteral("wolf_01"));
        QCOMPARE(input("txtPassword1")->text(), QStringLiteral("secret"));
    }

    void failedRequestFreesTheButtonAndSaysSo()
    {
        // A port that was just free: the connection is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        // The port must be read while the probe still listens: serverPort() returns 0 once the
        // server is closed.
        const QString closed = QString("127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        useWebHost(closed);

        fill({"wolf_01", "夜狼", "secret", "secret", "1", "e", "2"});
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        QVERIFY(!registerButton()->isEnabled());
        // A failed connection must end the waiting state like an answer does, or the button would
        // stay disabled for good.
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts(), QStringList{"网络异常，请检查网络环境"}, 20000);
        QVERIFY(registerButton()->isEnabled());
        QVERIFY(m_form->isVisible());
        // The next tap tries again.
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        // The alert of the first attempt is still open, so a second failure makes two.
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts().size(), 2, 20000);

        // A failed availability check changes no label.
        m_pageReply = "0";
        // The account still holds "wolf_01", so leaving it does start a check; an empty input
        // would ask nothing.
        leave(input("txtAccount"));
        // The check's failure has been handled once a request sent after it to the same closed
        // host has failed too.
        QVERIFY(FakeHttpServer::refusedMarker(closed));
        QVERIFY(!label("lbhaveaccount")->isVisible());
    }

    void replyAfterClosingIsStillHandled()
    {
        fill({"wolf_01", "夜狼", "secret", "secret", "1", "e", "2"});
        QTest::mouseClick(registerButton(), Qt::LeftButton);
        // The form is closed without waiting for the answer. Closing only hides it, so the request
        // goes on and its answer still finds the form.
        QTest::mouseClick(button("btnsystemclose"), Qt::LeftButton);
        QVERIFY(!m_form->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts(), QStringList{"恭喜，注册成功！"}, 20000);
        QVERIFY(!m_form->isVisible());
        QVERIFY(registerButton()->isEnabled());
    }

    void newAccountIsKnownToTheDemoBackend()
    {
        // Declared before the service, so it is destroyed after it: the service works on these
        // accounts for as long as it runs.
        DemoAccounts accounts;
        FakeWebService web;
        DemoRegistration::install(web, accounts);
        QVERIFY(web.start(m_ca.certFile(), m_ca.keyFile()));
        useWebHost(web.host());

        // Nickname and password hold blanks, a plus and Chinese characters, so the checks below
        // show that the escaping done by the form is undone correctly by the backend.
        fill({"new_wolf", QStringLiteral("夜狼 a+b"), "pw+1 x", "pw+1 x", "1", "e", "2"});
        sendAndWait();
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts(), QStringList{"恭喜，注册成功！"}, 20000);
        QVERIFY(accounts.check("new_wolf", "pw+1 x"));
        QVERIFY(accounts.hasNickName(QStringLiteral("夜狼 a+b")));
        // The password without its last two characters must fail, which shows that it was not cut
        // at the blank.
        QVERIFY(!accounts.check("new_wolf", "pw+1"));

        // Now taken: the page says so, and a second registration is refused.
        m_form->Show();
        leave(input("txtAccount"));
        QTRY_VERIFY_WITH_TIMEOUT(label("lbhaveaccount")->isVisible(), 20000);
        // Account and nickname are both taken now, and the message about the account is the one
        // expected, so the backend looks at the account first.
        sendAndWait();
        // Earlier alerts stay in the list, so only the last one belongs to this attempt.
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts().last(), QStringLiteral("对不起，此用户名已经被注册了！"), 20000);
        // keyClicks adds to the text that is there, so the old account has to be cleared first.
        input("txtAccount")->clear();
        QTest::keyClicks(input("txtAccount"), "DEMO");
        sendAndWait();
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts().last(), QStringLiteral("对不起，此用户名已经被注册了！"), 20000);
        input("txtAccount")->clear();
        // This account is free while the nickname is still the one registered above, so now the
        // nickname is what gets refused.
        QTest::keyClicks(input("txtAccount"), "other_wolf");
        sendAndWait();
        QTRY_COMPARE_WITH_TIMEOUT(openAlerts().last(), QStringLiteral("对不起，昵称已经被占用"), 20000);
        // One account was there from the start and "new_wolf" came on top; the three refused
        // attempts added nothing.
        QCOMPARE(accounts.accounts().size(), 2);
    }
};

QTEST_MAIN(tst_RegistrationRequest)
#include "tst_RegistrationRequest.moc"
