/*
 * Answers sign-in and user refresh for the local backend with a user document built on request. A
 * user's place in the account list is his identity: place i has id 10001 + i, and the key follows
 * from the id, so no session is stored. The login turns a name into a place, the refresh turns a
 * key back into one, and both hand it to documentFor(). Accounts must therefore keep their places
 * once keys are given out.
 */
#include "DemoSignIn.h"

#include "DemoData.h"
#include "DemoRegistration.h"
#include "FakeWebService.h"

namespace DemoSignIn {

namespace {

QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// The demo account keeps its own document; registered accounts get a plain one.
QByteArray documentFor(const DemoAccounts& accounts, int index, const QString& rtmpHost)
{
    if (index == 0)
        return DemoData::userDocument(rtmpHost);
    const QByteArray host = escaped(rtmpHost);
    const DemoAccounts::Account& a = accounts.accounts().at(index);
    const int id = 10001 + index;
    return "<UserInfo><UserKey>" + userKey(id).toUtf8() + "</UserKey><Detail><NewDataSet><ds><Account>"
        + escaped(a.account) + "</Account><NickName>" + escaped(a.nickName) + "</NickName><ID>"
        + QByteArray::number(id)
        + "</ID><Memory>0</Memory><Runaway>0</Runaway><Score>0</Score><Gold>100</Gold><zcs>0</zcs><twin>0</twin>"
          "<UserLevel>0</UserLevel><VIPTime></VIPTime><Sex>"
        + (a.male ? "true" : "false")
        + "</Sex><LastLiveTime>0</LastLiveTime></ds></NewDataSet></Detail><Friends></Friends>"
          "<HeiMingDan></HeiMingDan><GongHui></GongHui><ChatServer>"
        + host + "</ChatServer><DaLaBaServer>" + host + "</DaLaBaServer><ZhiDaoServer>" + host + "</ZhiDaoServer><ZDY>"
        + QByteArray::number(a.zdy) + "</ZDY><IP>127.0.0.1</IP><CTK>未购买</CTK></UserInfo>";
}

} // namespace

int accountForKey(const DemoAccounts& accounts, const QByteArray& key)
{
    if (key == DemoData::userKey)
        return 0;
    // Start at 1, as place 0 has the fixed demo key compared above. For "DEMOKEY10003" the loop
    // stops at i = 2.
    for (int i = 1; i < accounts.accounts().size(); ++i)
        if (userKey(10001 + i).toUtf8() == key)
            return i;
    return -1;
}

QString userKey(int id)
{
    // The width of 4 only pads short ids; 10002 already has five digits and gives "DEMOKEY10002".
    return id == 10001 ? QString::fromLatin1(DemoData::userKey) : QStringLiteral("DEMOKEY%1").arg(id, 4, 10, QLatin1Char('0'));
}

void install(FakeWebService& web, DemoAccounts& accounts, const QString& rtmpHost)
{
    // The list is held by reference, so accounts registered after this call can sign in too, and
    // it must outlive the service's answers. The host is copied.
    web.setAnswer(QStringLiteral("ClientUser.Login_New"), [&accounts, rtmpHost](const FakeRequest& request) {
        const QString account = DemoAccounts::decode(request.query("un"));
        if (!accounts.check(account, DemoAccounts::decode(request.query("pwd"))))
            return QByteArray("nouser");
        // check() only says yes or no, so the place is looked up again by name, ignoring case.
        for (int i = 0; i < accounts.accounts().size(); ++i)
            if (accounts.accounts().at(i).account.compare(account, Qt::CaseInsensitive) == 0)
                return documentFor(accounts, i, rtmpHost);
        return QByteArray("nouser");
    });
    web.setAnswer(QStringLiteral("ClientUser.GetLoginUserInfo_New"), [&accounts, rtmpHost](const FakeRequest& request) {
        const int index = accountForKey(accounts, request.query("uk"));
        return index < 0 ? QByteArray("nouser") : documentFor(accounts, index, rtmpHost);
    });
    web.setReply(QStringLiteral("ClientRoom.InMyRoom"), QByteArray());
    web.setReply(QStringLiteral("Information.GetTopCount"),
                 "<NewDataSet>"
                 "<msg><id>3</id><title>新手指南：第一局怎么玩</title><adtime>2026-12-14</adtime></msg>"
                 "<msg><id>2</id><title>冬季赛报名开始啦</title><adtime>2026-12-10</adtime></msg>"
                 "<msg><id>1</id><title>服务器维护公告</title><adtime>2026-12-01</adtime></msg>"
                 "</NewDataSet>");
}

} // namespace DemoSignIn
