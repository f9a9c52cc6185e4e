/*
 * Fills in the profile form, saves it and follows the change to the service and back. A save runs
 * the form's own checks first, and a failed check ends in an alert; if they pass, a question
 * opens, and only a yes sends the update. The form copies the shared GlobalObject::LoginUser()
 * record but does not write edits into it, so a successful change comes back through a refresh of
 * that record.
 */
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

#include "LobbyFixture.h"
#include "app/AlertShow.h"
#include "app/GlobalObject.h"
#include "app/User.h"
#include "platform/ManualClock.h"
#include "profile/updateuserinfo.h"
#include "skins/SkinButton.h"
#include "skins/SkinRadioButton.h"

// The profile editor: the checks on the phone, what reaches the service, and its answers.
class tst_ProfileEditor : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LobbyBackends> m_env;
    // Typing as a phone's input method commits it: Chinese text too.
    static void type(QLineEdit* field, const QString& text)
    {
        // A commit event carries any text, Chinese characters included. sendEvent() delivers it
        // before returning, so the field holds the text at once and the event can live on the
        // stack.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field, &commit);
    }
    updateuserinfo* m_form = nullptr;

    QList<QByteArray> updates() const { return m_env->requests("ClientUser.UpdateUserBase"); }
    void fill(const QString& nick, const QString& oldPwd, const QString& newPwd, const QString& repeat)
    {
        // Committed text is added to what a field already holds, and the nickname starts out
        // filled from the record, so the fields are emptied before typing.
        for (QLineEdit* field : {m_form->txtNickName(), m_form->txtOldPWD(), m_form->txtNewPWD(), m_form->txtNewPWD1()})
            field->clear();
        type(m_form->txtNickName(), nick);
        type(m_form->txtOldPWD(), oldPwd);
        type(m_form->txtNewPWD(), newPwd);
        type(m_form->txtNewPWD1(), repeat);
    }
    // Saves and answers the question; returns the question as "title|message".
    QString saveAndAnswer(bool yes)
    {
        LobbyBackends::tap(m_form->saveButton());
        AlertShow* box = m_env->lastAlert();
        if (!box)
            return QString();
        // The texts are copied before the tap, because answering closes the box. If no question
        // opened, the caller gets an empty string instead.
        const QString asked = box->title() + "|" + box->message();
        LobbyBackends::tap(box->buttons().at(yes ? 0 : 1));
        return asked;
    }

private slots:
    void init()
    {
        m_env = std::make_unique<LobbyBackends>();
        User* user = GlobalObject::LoginUser();
        // The record is filled before the form is built from it, and 100 gold covers the 10 that a
        // new nickname costs.
        user->setNickName("月下独行");
        user->setSex(true);
        user->setGold("100");
        m_form = new updateuserinfo(&m_env->window);
        m_form->setGeometry(20, 20, 600, 900);
        m_env->window.show();
    }
    void cleanup()
    {
        delete m_form;
        m_env.reset();
    }

    void formFollowsTheRecordOneWay()
    {
        QCOMPARE(m_form->txtNickName()->text(), QString("月下独行"));
        QVERIFY(m_form->cbNan()->selected());
        QTest::keyClicks(m_form->txtNickName(), "x");
        LobbyBackends::tap(m_form->cbNv());
        QCOMPARE(GlobalObject::LoginUser()->NickName(), QString("月下独行"));
        QVERIFY(GlobalObject::LoginUser()->Sex());
        // The other direction does work: a change in the record replaces what was typed or tapped
        // in the form.
        GlobalObject::LoginUser()->setSex(false);
        GlobalObject::LoginUser()->setNickName("新名字");
        QCOMPARE(m_form->txtNickName()->text(), QString("新名字"));
        QVERIFY(m_form->cbNv()->selected());
        QCOMPARE(m_form->txtNickName()->maxLength(), 16);
        QCOMPARE(m_form->txtOldPWD()->maxLength(), 200);
        QCOMPARE(m_form->txtNewPWD1()->maxLength(), 16);
        m_env->window.grab().save(QDir::temp().filePath("profile-editor.png"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("nick");
        QTest::addColumn<QString>("gold");
        QTest::addColumn<QStringList>("passwords");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank nickname") << "   " << "100" << QStringList{"", "", ""} << "请输入昵称";
        QTest::newRow("too little gold") << "新昵称" << "9" << QStringList{"", "", ""}
                                         << "要修改昵称，需要10金币，金币不足，无法修改昵称";
        // Names are compared without trimming, so a leading space makes a new name that costs
        // gold, and an empty gold value counts as too little.
        QTest::newRow("spaces count as a change") << " 月下独行" << "" << QStringList{"", "", ""}
                                                  << "要修改昵称，需要10金币，金币不足，无法修改昵称";
        QTest::newRow("markup") << "a<b" << "100" << QStringList{"", "", ""} << "昵称里不能包含<>{}等特殊字符";
        // The nickname is unchanged here, so 0 gold does not stop the save and the check gets as
        // far as the passwords.
        QTest::newRow("repeat differs") << "月下独行" << "0" << QStringList{"old", "new1", "new2"}
                                        << "新密码两次输入不一致";
    }
    void refusals()
    {
        QFETCH(QString, nick);
        QFETCH(QStringList, passwords);
        QFETCH(QString, message);
        QFETCH(QString, gold);
        GlobalObject::LoginUser()->setGold(gold);
        fill(nick, passwords[0], passwords[1], passwords[2]);
        LobbyBackends::tap(m_form->saveButton());
        QCOMPARE(m_env->openAlerts(), QStringList{"系统提示|" + message});
        QVERIFY(m_env->requestsBeforeMarker("ClientUser.UpdateUserBase").isEmpty());
    }

    void whatReachesTheService()
    {
        // A changed Chinese nickname and a password with "+": the service's own escaping.
        fill("狼人", "a+b+c", "x1", "");
        // This choice, made before the save, goes out as sex=0. The tap on the other one while the
        // question is open comes too late for this request.
        LobbyBackends::tap(m_form->cbNv());
        LobbyBackends::tap(m_form->saveButton());
        // The passwords are read when the question is answered, the rest at the tap.
        type(m_form->txtNewPWD(), "2");
        LobbyBackends::tap(m_form->cbNan());
        AlertShow* box = m_env->lastAlert();
        QCOMPARE(box->title() + "|" + box->message(), QString("修改信息|确定要修改个人信息吗？"));
        LobbyBackends::tap(box->buttons().at(0));
        QTRY_COMPARE(updates().size(), 1);
        const QByteArray line = updates().first();
        // The two characters of the nickname go out as %u escapes with their hexadecimal codes.
        // The new password is x12: x1 from before the save and the 2 typed while the question was
        // open.
        QVERIFY2(line.contains("&uk=DEMOKEY0001&sex=0&nn=%u72FC%u4EBA&oldpwd=a%2Bb+c&newpwd=x12&t="), line);

        // An unchanged nickname goes out empty, and needs no gold.
        GlobalObject::LoginUser()->setGold("0");
        fill("月下独行", "", "", "");
        saveAndAnswer(true);
        QTRY_COMPARE(updates().size(), 2);
        // sex=1 comes from the choice made during the first question, which has stayed in the
        // form.
        QVERIFY2(updates().last().contains("&sex=1&nn=&oldpwd=&newpwd=&t="), updates().last());
    }

    // Covers both ways of not agreeing: the no button, and a box left alone until it closes within
    // 6000 ms on the manual clock.
    void noOrNoAnswerSendsNothing()
    {
        ManualClock clock;
        saveAndAnswer(false);
        LobbyBackends::tap(m_form->saveButton());
        clock.advance(6000);
        QVERIFY(m_env->openAlerts().isEmpty());
        QVERIFY(m_env->requestsBeforeMarker("ClientUser.UpdateUserBase").isEmpty());
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("refreshes");
        // Only ok is followed by a refresh of the record; the other answers just tell the player
        // why nothing was changed.
        QTest::newRow("ok") << QByteArray("ok") << "修改个人信息成功" << 1;
        QTest::newRow("havenick") << QByteArray("havenick") << "修改失败，昵称已经存在" << 0;
        QTest::newRow("nogold") << QByteArray("nogold") << "金币不足，无法修改资料" << 0;
        QTest::newRow("errorpwd") << QByteArray("errorpwd") << "密码修改失败，原始密码错误" << 0;
    }
    void answers()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(int, refreshes);
        m_env->web.setReply("ClientUser.UpdateUserBase", reply);
        m_env->web.setReply("ClientUser.GetLoginUserInfo_New",
                            "<UserInfo><UserKey>DEMOKEY0001</UserKey><Detail><NewDataSet><ds><NickName>新名</NickName>"
                            "<Sex>false</Sex></ds></NewDataSet></Detail></UserInfo>");
        fill("新名", "", "", "");
        saveAndAnswer(true);
        QTRY_COMPARE(m_env->openAlerts(), QStringList{"系统提示|" + message});
        if (!refreshes)
            QVERIFY(m_env->requestsBeforeMarker("ClientUser.GetLoginUserInfo_New").isEmpty());
        QTRY_COMPARE(m_env->requests("ClientUser.GetLoginUserInfo_New").size(), refreshes);
        if (refreshes) {
            // The form has shown the other choice since init(), so this switch proves that the
            // refreshed record reached it. The nickname alone could not, as the same text had been
            // typed in.
            QTRY_VERIFY(m_form->cbNv()->selected());
            QCOMPARE(m_form->txtNickName()->text(), QString("新名"));
        }
    }
};

QTEST_MAIN(tst_ProfileEditor)
#include "tst_ProfileEditor.moc"
