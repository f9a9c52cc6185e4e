/*
 * Plays a user on the registration form with key, mouse and focus events, then compares labels,
 * positions and request lines with the expected ones. Qt Test calls init and cleanup around each
 * test function and each data row, while the service from initTestCase runs on, so request counts
 * are compared with a count read just before the action. The availability page's answer comes from
 * m_pageReply, which must be set before the input is left, because leaving sends the question.
 * Answers arrive through the event loop, hence the QTRY macros; the password comparison is
 * expected at once.
 */
#include <QLineEdit>
#include <QtTest>

#include "RegistrationFixture.h"
#include "app/MyLabel.h"
#include "login/reg.h"
#include "skins/SkinButton.h"

// The registration form as a player fills it in: its rows, the limits of its inputs, and the
// checks that run as the player leaves an input.
class tst_Registration : public RegistrationFixture {
    Q_OBJECT
private slots:
    // A failure here makes Qt Test skip the test functions, so none of them has to check that the
    // service is up.
    void initTestCase() { QVERIFY(startService()); }
    void init() { openForm(); }
    void cleanup() { closeForm(); }

    void opensAsBuilt()
    {
        QVERIFY(m_form->isVisible());
        // rect() starts at 0,0, so this checks the position as well as the size: the form covers
        // the whole window.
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
        // findChildren also finds labels nested deeper, and isVisible is false for a label whose
        // container is hidden, so the list holds what is really on show.
        for (MyLabel* l : m_form->findChildren<MyLabel*>())
            if (l->isVisible())
                shown << l->text();
        // QStringList::contains compares whole entries, so the blank at the end of the QQ hint is
        // part of the expected text.
        for (const char* text : {"登录帐号：", "6-20位字母数字和下划线", "游戏性别：", "游戏昵称：",
                                 "20个字符以内，不可包含尖括号和大括号等特殊字符", "登录密码：", "确认密码：",
                                 "6-16位，建议由数字、大小写字母以及特殊字符组成", "常用 QQ：",
                                 "注册后不可修改，凭此QQ联系客服可找回账号和密码 ", "注册邮箱：",
                                 "注册后不可修改，凭此邮件联系客服可找回账号和密码", "联系电话：",
                                 "注册后不可修改，凭此手机联系客服可找回账号和密码", "男生", "女生"})
            QVERIFY2(shown.contains(QString::fromUtf8(text)), text);

        // The result of save is not checked, so a temporary directory that cannot be written does
        // not fail the test.
        m_form->grab().save(QDir::temp().filePath("quorvel-reg.png"));
    }

    void inputsKeepToTheirLimits()
    {
        QLineEdit* account = input("txtAccount");
        QTest::keyClicks(account, "ab c-d.E_9!");
        // Of the typed keys the blank, the hyphen, the dot and the exclamation mark are dropped;
        // the two Chinese characters handed in here leave no trace either.
        commit(account, QStringLiteral("中文"));
        QCOMPARE(account->text(), QStringLiteral("abcdE_9"));
        // insert() puts text in without any key event, so the filter must hold for that path too:
        // "x-y z" adds just "xyz".
        account->insert("x-y z");
        QCOMPARE(account->text(), QStringLiteral("abcdE_9xyz"));
        // Ten characters are already there, so ten of the thirty fit before the limit of 20.
        QTest::keyClicks(account, QString(30, u'w'));
        QCOMPARE(account->text().size(), 20);

        QLineEdit* nick = input("txtNickName");
        // A text that is too long is cut, not refused: the first 20 of the 25 characters stay.
        commit(nick, QString(25, u'狼'));
        QCOMPARE(nick->text(), QString(20, u'狼'));
        QTest::keyClicks(input("txtPassword"), QString(20, u'p'));
        QCOMPARE(input("txtPassword")->text().size(), 16);
        // No limit is met here: all 40 digits stay, unlike the 16 characters of the password.
        QTest::keyClicks(input("txtQQ"), QString(40, u'1'));
        QCOMPARE(input("txtQQ")->text().size(), 40);
    }

    void availabilityChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("requestLine");
        QTest::addColumn<QString>("message");
        // Names an input placed lower than the message; it must move down when the message
        // appears.
        QTest::addColumn<QString>("below");
        QTest::newRow("account") << "txtAccount" << "wolf_01"
                                 << QByteArray("GET /2015/checkreg.aspx?t=account&n=wolf_01 HTTP/1.1")
                                 << "lbhaveaccount" << "txtNickName";
        // A character beyond Latin-1 is sent as %u and four hex digits: U+591C and U+72FC here.
        QTest::newRow("chinese nickname") << "txtNickName" << "夜狼"
                                          << QByteArray("GET /2015/checkreg.aspx?t=nick&n=%u591C%u72FC HTTP/1.1")
                                          << "lbhavenickname" << "txtPassword";
        // The leading blank is kept and sent as %20, the plus stays as it is, and é (U+00E9) fits
        // the short two-digit form.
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
        // Positions are taken relative to the form, so that an input inside a nested container can
        // be compared too. This one is read while the message is still hidden.
        const int belowAt = input(below)->mapTo(m_form, QPoint()).y();

        commit(edit, typed);
        // The answer "0" is what makes the message appear.
        m_pageReply = "0";
        const qsizetype before = m_web.requestLines().size();
        leave(edit);
        QTRY_VERIFY_WITH_TIMEOUT(taken->isVisible(), 20000);
        QCOMPARE(m_web.requestLines().size(), before + 1);
        QCOMPARE(m_web.requestLines().last(), requestLine);
        // The sent line was just found equal to the expected one, so looking for the key in the
        // latter covers both.
        QVERIFY(!requestLine.contains("api_key"));
        // The rows must make room for the full height of the message; the wait lets the layout
        // settle after the label is shown.
        QTRY_VERIFY(input(below)->mapTo(m_form, QPoint()).y() >= belowAt + taken->height());
        if (field == "txtAccount")
            m_form->grab().save(QDir::temp().filePath("quorvel-reg-taken.png"));

        // Left empty: nothing is asked and the message stays.
        edit->clear();
        leave(edit);
        // Nothing signals a request that was not made, so the count is read through the marker; it
        // still holds just the one request from the first leave.
        QCOMPARE(m_web.requestsBeforeMarker().size(), before + 1);
        QVERIFY(taken->isVisible());

        // Free now ("0" with a line break is not "0"): the message goes, the rows move back.
        commit(edit, typed);
        m_pageReply = "0\n";
        leave(edit);
        QTRY_VERIFY_WITH_TIMEOUT(!taken->isVisible(), 20000);
        // The row must return to the exact place measured at the start, so showing and hiding a
        // message leaves no shift behind.
        QTRY_COMPARE(input(below)->mapTo(m_form, QPoint()).y(), belowAt);
    }

    void passwordsAreComparedAsTheConfirmationIsLeft()
    {
        QLineEdit* password = input("txtPassword");
        QLineEdit* confirmation = input("txtPassword1");
        MyLabel* mismatch = label("lberrorpwd");
        QTest::keyClicks(password, "abc");
        leave(password);
        // "abc" already differs from the empty confirmation, yet leaving the password input
        // compares nothing.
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
        // The two passwords differ on purpose: the mismatch message is then part of the state that
        // has to survive closing.
        fill({"wolf_01", "夜狼", "abc", "abd", "1", "e", "2"});
        leave(input("txtPassword1"));
        // The form starts with the other button checked, so finding this one checked later proves
        // that Show does not reset the choice.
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
};

// The class is declared in a .cpp file, so its generated moc code has to be included here, after
// the declaration.
QTEST_MAIN(tst_Registration)
#include "tst_Registration.moc"
