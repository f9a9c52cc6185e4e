/*
 * Fills a fixed XML user document with the demo key and one host, which serves as the address of
 * all three channels.
 */
#include "DemoData.h"

namespace DemoData {

QByteArray userDocument(const QString& rtmpHost)
{
    // Escaped because a bare & or < in the host would break the XML.
    const QByteArray host = rtmpHost.toHtmlEscaped().toUtf8();
    // The QByteArray makes + join bytes, as two char pointers can't be added. userKey goes in
    // unescaped, so it must hold no markup characters.
    return QByteArray(R"(<?xml version="1.0" encoding="utf-8"?>
<UserInfo>
  <UserKey>)") + userKey + R"(</UserKey>
  <Detail><NewDataSet><ds>
    <Account>demo</Account><NickName>月下独行</NickName><ID>10001</ID><Memory>2</Memory>
    <Runaway>1650</Runaway><Leader>3</Leader><Knife>1</Knife><Act>4</Act><Mind>2</Mind><Jump>0</Jump>
    <Score>320</Score><Gold>1500</Gold><Fame>12</Fame><Charm>30</Charm><Gift>5</Gift><gName></gName>
    <zcs>58</zcs><twin>31</twin><UserLevel>0</UserLevel><VIPTime></VIPTime><Sex>true</Sex>
    <LastLiveTime>1</LastLiveTime>
  </ds></NewDataSet></Detail>
  <Friends></Friends><HeiMingDan></HeiMingDan><GongHui></GongHui>
  <ChatServer>)" + host + "</ChatServer><DaLaBaServer>" + host + "</DaLaBaServer><ZhiDaoServer>" + host
        + R"(</ZhiDaoServer>
  <ZDY>0</ZDY><IP>127.0.0.1</IP><CTK>未购买</CTK>
</UserInfo>
)";
}

} // namespace DemoData
