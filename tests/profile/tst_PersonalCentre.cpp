/*
 * Opens the personal centre over a fake web service and checks which page lies on top, which
 * requests go out and what the record page then shows. Showing the centre selects the record tab,
 * which refreshes the user document first and asks for the statistics after it, so the tests
 * follow these two methods in the request log. The user data is kept in the shared
 * GlobalObject::LoginUser(), from which the page fills its rows. Replies are set before the Show()
 * or tap that fetches them.
 */
#include <QButtonGroup>
#include <QtTest>

#include "LobbyFixture.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/User.h"
#include "platform/ImageView.h"
#include "profile/myself.h"
#include "profile/updateuserinfo.h"
#include "profile/usercenter.h"
#include "profile/userxingxiang.h"
#include "skins/SkinRadioButton.h"

namespace {

// A user document as the refresh returns it, with the fields the record page reads.
QByteArray userDocument(const QByteArray& level, const QByteArray& vipTime, const QByteArray& runaway)
{
    // The level decides the membership text, runaway feeds the experience label, and twin with zcs
    // gives the 31/58 ratio. UserKey repeats the key that emptyOrRefusedRecord() expects to find
    // at its end.
    return "<UserInfo><UserKey>DEMOKEY0001</UserKey><Detail><NewDataSet><ds><NickName>月下</NickName><ID>10001</ID>"
           "<Score>320</Score><twin>31</twin><zcs>58</zcs><Runaway>"
           + runaway + "</Runaway><Gold>1500</Gold><Charm>30</Charm><Act>4</Act><Knife>1</Knife><Leader>3</Leader>"
                       "<Gift>5</Gift><Memory>2</Memory><UserLevel>"
           + level + "</UserLevel><VIPTime>" + vipTime + "</VIPTime><Sex>true</Sex></ds></NewDataSet></Detail></UserInfo>";
}

const QByteArray FullStatistics = "<TongJi><todayjiangli>120</todayjiangli><todayyouxi>3</todayyouxi>"
                                  "<benyuejushu>41</benyuejushu><benyuetianshu>9</benyuetianshu></TongJi>";

} // namespace

// The personal centre: its tabs and the record page's refresh.
class tst_PersonalCentre : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LobbyBackends> m_env;
    usercenter* m_centre = nullptr;

    myself* page() const { return m_centre->commyself(); }
    QString text(const char* id) const { return page()->label(id)->text(); }
    QStringList statValues() const
    {
        QStringList values;
        // The page itself names the labels and their order, so the values line up with
        // FullStatistics as 120, 3, 41, 9.
        for (const QString& name : myself::statistics())
            values << page()->label(name)->text();
        return values;
    }
    // The page under the middle of the page stack, as a finger would find it.
    QWidget* pageShown() const
    {
        // geometry() is in the coordinates of the stack's parent and childAt() reads them as the
        // centre's, so this holds as long as the stack sits directly in the centre.
        const QPoint middle = m_centre->commyself()->parentWidget()->geometry().center();
        for (QWidget* w = m_centre->childAt(middle); w; w = w->parentWidget())
            if (w == m_centre->commyself() || w == m_centre->comupdate() || w == m_centre->comxingxiang())
                return w;
        return nullptr;
    }
    // Methods of the requests so far, in order, among the centre's own.
    QStringList methods() const
    {
        QStringList names;
        for (const QByteArray& line : m_env->web.requestLines()) {
            // The name starts 8 characters after the match, the length of "&method=", and runs to
            // the next ampersand. Lines without that text are skipped.
            const qsizetype at = line.indexOf("&method=");
            if (at >= 0)
                names << QString::fromLatin1(line.mid(at + 8, line.indexOf('&', at + 8) - at - 8));
        }
        return names;
    }

private slots:
    void init()
    {
        m_env = std::make_unique<LobbyBackends>();
        m_env->web.setReply("ClientUser.GetLoginUserInfo_New", userDocument("0", "", "1650"));
        m_env->web.setReply("UserGuanZhu.GetTongJi", FullStatistics);
        m_env->web.setReply("ClientUserXingXiang.Get", "<NewDataSet></NewDataSet>");
        m_centre = new usercenter(&m_env->window);
        m_centre->setGeometry(20, 20, 600, 900);
        // A child hidden explicitly stays hidden when its window is shown, so each test decides
        // with Show() when the first requests go out.
        m_centre->hide();
        m_env->window.show();
    }
    void cleanup()
    {
        delete m_centre;
        m_env.reset();
    }

    void reopeningAfterTheShopShowsTheRecordAgain()
    {
        QVERIFY(!m_centre->groupbuttons()->checkedButton());
        m_centre->Show();
        QTRY_COMPARE(methods(), QStringList({"ClientUser.GetLoginUserInfo_New", "UserGuanZhu.GetTongJi"}));
        LobbyBackends::tap(m_centre->btnxingxiang());
        QTRY_COMPARE(pageShown(), m_centre->comxingxiang());
        QTRY_COMPARE(methods().count("ClientUserXingXiang.Get"), 1);
        LobbyBackends::tap(m_centre->btnupdate());
        QTRY_COMPARE(pageShown(), m_centre->comupdate());
        LobbyBackends::tap(m_centre->btnxingxiang());
        // The centre closes with the shop as its last page, so reopening has to switch back to the
        // record and not just show what was left.
        m_centre->hide();

        m_centre->Show();
        QVERIFY(m_centre->btnself()->selected());
        QTRY_COMPARE(pageShown(), m_centre->commyself());
        // The first three methods are the two of the first opening and the single shop request.
        // What follows must be the second refresh alone.
        QTRY_COMPARE(methods().mid(3), QStringList({"ClientUser.GetLoginUserInfo_New", "UserGuanZhu.GetTongJi"}));
        // The editor loads nothing; the shop was asked once, on its first visit.
        QCOMPARE(methods().count("ClientUserXingXiang.Get"), 1);
        QTRY_COMPARE(text("lbjingyan"), QString("1650(7级)"));
        m_env->window.grab().save(QDir::temp().filePath("profile-record.png"));
    }

    // The rows sit on the level borders: experience 50 is level 1 and 51 is level 2, 1600 is level
    // 6 and 1601 is level 7. An empty experience counts as level 1 and prints nothing before the
    // bracket.
    void membershipAndLevel_data()
    {
        QTest::addColumn<QByteArray>("level");
        QTest::addColumn<QByteArray>("vipTime");
        QTest::addColumn<QByteArray>("runaway");
        QTest::addColumn<QString>("membership");
        QTest::addColumn<QString>("experience");
        QTest::addColumn<QString>("picture");
        QTest::newRow("vip") << QByteArray("1") << QByteArray("2027/3/5 8:09:10") << QByteArray("1601")
                             << "VIP会员[2027-03-05 08:09:10到期]" << "1601(7级)" << ":/Images/level/7.png";
        QTest::newRow("vip without a date") << QByteArray("1") << QByteArray("") << QByteArray("50")
                                            << "VIP会员[到期]" << "50(1级)" << ":/Images/level/1.png";
        QTest::newRow("diamond") << QByteArray("2") << QByteArray("") << QByteArray("51") << "钻石会员" << "51(2级)"
                                 << ":/Images/level/2.png";
        QTest::newRow("plain") << QByteArray("0") << QByteArray("") << QByteArray("") << "普通会员" << "(1级)"
                               << ":/Images/level/1.png";
        // A level that is not a number gives the plain membership, just as 0 does.
        QTest::newRow("a word") << QByteArray("gold") << QByteArray("") << QByteArray("1600") << "普通会员"
                                << "1600(6级)" << ":/Images/level/6.png";
    }
    void membershipAndLevel()
    {
        QFETCH(QByteArray, level);
        QFETCH(QByteArray, vipTime);
        QFETCH(QByteArray, runaway);
        m_env->web.setReply("ClientUser.GetLoginUserInfo_New", userDocument(level, vipTime, runaway));
        m_centre->Show();
        QFETCH(QString, membership);
        // The membership text is waited for; the labels after it belong to the same refresh and
        // are compared straight away.
        QTRY_COMPARE(text("lbvip"), membership);
        QTEST(text("lbjingyan"), "experience");
        QTEST(page()->imglevel()->source(), "picture");
        QCOMPARE(text("lbshenglv"), QString("31/58"));
        QCOMPARE(text("lbgold"), QString("1500"));
        // The value is kept as the text that came, so an empty one stays empty instead of turning
        // into 0.
        QCOMPARE(GlobalObject::LoginUser()->Runaway(), QString::fromUtf8(runaway));
    }

    void emptyOrRefusedRecord()
    {
        m_centre->Show();
        QTRY_COMPARE(statValues(), QStringList({"120", "3", "41", "9"}));
        // An empty reply keeps the membership but still fills the rows and asks for statistics.
        m_env->web.setReply("ClientUser.GetLoginUserInfo_New", "");
        // Set on the phone only. The empty reply has nothing to overwrite it with, so 77 on the
        // page shows that the rows were filled again from the stored user.
        GlobalObject::LoginUser()->setGold("77");
        m_centre->Show();
        QTRY_COMPARE(text("lbgold"), QString("77"));
        QTRY_COMPARE(methods().count("UserGuanZhu.GetTongJi"), 2);
        QCOMPARE(text("lbvip"), QString("普通会员"));
        // A status word is no user document: the refresh ends there, the key stays.
        m_env->web.setReply("ClientUser.GetLoginUserInfo_New", "nouser");
        m_centre->Show();
        // The third refresh is waited for first; only then does a statistics count that is still 2
        // show that no further one was asked for.
        QTRY_COMPARE(methods().count("ClientUser.GetLoginUserInfo_New"), 3);
        QCOMPARE(m_env->requestsBeforeMarker("UserGuanZhu.GetTongJi").size(), 2);
        QCOMPARE(GlobalObject::UserKey(), QString("DEMOKEY0001"));
        QCOMPARE(text("lbgold"), QString("77"));
    }

    // Each row starts from the values 120, 3, 41, 9. An empty reply sets zeros, a document blanks
    // the fields it lacks, and an unknown word blanks all four. The word error and broken markup
    // leave the old numbers standing, and only error raises an alert.
    void statistics_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("alerts");
        QTest::newRow("empty") << QByteArray("") << QStringList({"0", "0", "0", "0"}) << QStringList();
        QTest::newRow("error") << QByteArray("error") << QStringList({"120", "3", "41", "9"})
                               << QStringList{"系统提示|读取游戏统计信息出错，请于管理员联系"};
        QTest::newRow("only today's games") << QByteArray("<x><todayyouxi>5</todayyouxi></x>")
                                            << QStringList({"", "5", "", ""}) << QStringList();
        QTest::newRow("another word") << QByteArray("busy") << QStringList({"", "", "", ""}) << QStringList();
        QTest::newRow("broken markup") << QByteArray("<x><todayyouxi>5</x>") << QStringList({"120", "3", "41", "9"})
                                       << QStringList();
    }
    void statistics()
    {
        QFETCH(QByteArray, reply);
        m_centre->Show();
        QTRY_COMPARE(statValues(), QStringList({"120", "3", "41", "9"}));
        m_env->web.setReply("UserGuanZhu.GetTongJi", reply);
        // Tapping the tab that is already selected loads the record again, so the new reply is
        // fetched without reopening the centre.
        LobbyBackends::tap(m_centre->btnself());
        QTRY_COMPARE(methods().count("UserGuanZhu.GetTongJi"), 2);
        // The reply has been read once the order marker's has; a row that changes what is shown
        // is waited for as well, so a slow reply never reads as a wrong one.
        m_env->web.requestsBeforeMarker();
        QFETCH(QStringList, shown);
        QFETCH(QStringList, alerts);
        QTRY_COMPARE(statValues(), shown);
        QTRY_COMPARE(m_env->openAlerts(), alerts);
    }
};

QTEST_MAIN(tst_PersonalCentre)
#include "tst_PersonalCentre.moc"
