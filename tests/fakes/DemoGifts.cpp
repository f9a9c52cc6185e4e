/*
 * Turns two fixed gift tables into DataSet XML and registers the results with the web service. The
 * XML is built once, during install, and handed over as constant replies, so what the request
 * contains makes no difference.
 */
#include "DemoGifts.h"

#include <QString>

#include "FakeWebService.h"

namespace {

struct Gift {
    int id;
    const char* name;
    int price;
    int charm;
};

QByteArray list(std::initializer_list<Gift> gifts)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><NewDataSet>";
    // The target columns repeat the sender's values: {4, 1, -1} yields Point 1, Charm and
    // TargetCharm -1, and the files gift4.swf and gift4.png.
    for (const Gift& g : gifts) {
        const QByteArray id = QByteArray::number(g.id);
        xml += "<ds><ID>" + id + "</ID><Point>" + QByteArray::number(g.price) + "</Point><Charm>"
               + QByteArray::number(g.charm) + "</Charm><Frame>1</Frame><Gift>" + id
               + "</Gift><TargetCharm>" + QByteArray::number(g.charm) + "</TargetCharm><TargetFrame>1</TargetFrame>"
               + "<TargetGift>" + id + "</TargetGift><File>gift" + id + ".swf</File><GiftName>"
               + QString::fromUtf8(g.name).toHtmlEscaped().toUtf8() + "</GiftName><Logo>gift" + id + ".png</Logo></ds>";
    }
    return xml + "</NewDataSet>";
}

} // namespace

QByteArray DemoGifts::gifts()
{
    return list({{1, "玫瑰", 10, 1}, {2, "巧克力", 20, 2}, {3, "啤酒", 5, 1}, {4, "鸡蛋", 1, -1}});
}

QByteArray DemoGifts::superGifts()
{
    return list({{11, "跑车", 200, 30}, {12, "钻戒", 500, 80}});
}

void DemoGifts::install(FakeWebService& web)
{
    web.setReply(QStringLiteral("Gift.GetGifts"), gifts());
    web.setReply(QStringLiteral("Gift.GetSuperGifts"), superGifts());
}
