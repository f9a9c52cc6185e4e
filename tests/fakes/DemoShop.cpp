/*
 * Runs a small pretend economy on top of the fake web service, where items, VIP and lucky draws
 * are paid from a purse kept per user key. install() keeps the user refresh answer already
 * registered as the source document and puts a wrapper in its place, so that answer must be set
 * first. A purse is opened from the document when its key is first needed; from then on the purse
 * holds the balances, and withPurse() writes them over the document on each refresh.
 */
#include "DemoShop.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include "FakeWebService.h"

namespace {

QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

QString element(const QString& document, const QString& name)
{
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(name));
    return re.match(document).captured(1);
}

// A count or id as the service reads it: decimal digits, at most nine of them.
int number(const QByteArray& raw)
{
    // Nine digits is the longest length that always fits an int: 999999999 does, while ten digits
    // can pass 2147483647.
    if (raw.isEmpty() || raw.size() > 9)
        return -1;
    for (const char c : raw)
        if (c < '0' || c > '9')
            return -1;
    return raw.toInt();
}

QByteArray options(const QList<std::pair<int, QString>>& rows)
{
    QByteArray xml = "<NewDataSet>";
    for (const auto& [id, name] : rows)
        xml += "<ds><ID>" + QByteArray::number(id) + "</ID><OptionName>" + escaped(name) + "</OptionName></ds>";
    return xml + "</NewDataSet>";
}

} // namespace

const QList<DemoShop::Item>& DemoShop::items()
{
    static const QList<Item> list = {
        {56, "黑麦清除卡", 20}, {57, "淹死清除卡", 20}, {58, "畅通卡", 30}, {59, "改名卡", 50}, {60, "小喇叭", 10},
    };
    return list;
}

QByteArray DemoShop::itemList()
{
    QByteArray xml = "<NewDataSet>";
    for (const Item& item : items())
        xml += "<ds><ID>" + QByteArray::number(item.id) + "</ID><DJName>" + escaped(QString::fromUtf8(item.name))
               + "</DJName><DJGold>" + QByteArray::number(item.price) + "</DJGold></ds>";
    return xml + "</NewDataSet>";
}

QByteArray DemoShop::pointOptions()
{
    return options({{1, QStringLiteral("10元 = 1000金币")}, {2, QStringLiteral("30元 = 3300金币")},
                    {3, QStringLiteral("100元 = 12000金币")}});
}

QByteArray DemoShop::vipOptions()
{
    return options({{1, QStringLiteral("VIP一个月（500金币）")}});
}

void DemoShop::install(FakeWebService& web, std::function<int()> prize)
{
    m_prize = prize ? std::move(prize) : [] { return int(QRandomGenerator::global()->bounded(25)); };
    const QString refresh = QStringLiteral("ClientUser.GetLoginUserInfo_New");
    // Fetch the old answer before setAnswer() below replaces it; taken afterwards, the wrapper
    // would call itself without end.
    FakeWebService::Answer document = web.answerOf(refresh);
    m_document = [document](const QByteArray& key) {
        FakeRequest request;
        request.path = "/Service/Service.aspx";
        request.target = request.path + "?uk=" + key;
        return document ? document(request) : QByteArray();
    };
    // The answers hold this shop by pointer, so it must live as long as `web` can still call them.
    web.setAnswer(refresh, [this](const FakeRequest& request) {
        const QByteArray key = request.query("uk");
        const Purse* p = purse(key);
        return p ? withPurse(m_document(key), *p) : m_document(key);
    });
    web.setReply(QStringLiteral("DaoJu.GetDaoJu"), itemList());
    web.setReply(QStringLiteral("Pay.GetPoint"), pointOptions());
    web.setReply(QStringLiteral("Pay.GetVIP"), vipOptions());
    web.setAnswer(QStringLiteral("ClientDaoJu.BuyDaoJuByCount"), [this](const FakeRequest& request) {
        return buyItem(request.query("uk"), request.query("DaoJuid"), request.query("count"));
    });
    web.setAnswer(QStringLiteral("ClientPay.BuyVIP"),
                  [this](const FakeRequest& request) { return buyVip(request.query("uk"), request.query("id")); });
    web.setAnswer(QStringLiteral("ClientChouJiang.Start2016"),
                  [this](const FakeRequest& request) { return draw(request.query("uk")); });
    web.setPage("/aliwap/pay.aspx", [](const FakeRequest& request) {
        // Decode first and escape after: a percent-encoded angle bracket would otherwise come out
        // of decoding as markup in the page.
        const QString id = QUrl::fromPercentEncoding(request.query("id"));
        const QString user = QUrl::fromPercentEncoding(request.query("userid"));
        return "<html><body><h2>本地演示支付</h2><p>充值选项 " + escaped(id) + "，用户 " + escaped(user)
               + "。演示服务器不收款。</p></body></html>";
    });
}

DemoShop::Purse* DemoShop::purse(const QByteArray& userKey)
{
    auto it = m_purses.find(userKey);
    if (it != m_purses.end())
        return &*it;
    const QString document = QString::fromUtf8(m_document ? m_document(userKey) : QByteArray());
    // An answer without a user key element means the key is unknown. Nothing is stored then, so a
    // key that becomes known later can still open a purse.
    if (!document.contains(QLatin1String("<UserKey>")))
        return nullptr;
    Purse p;
    p.gold = element(document, QStringLiteral("Gold")).toInt();
    p.gift = element(document, QStringLiteral("Gift")).toInt();
    p.vipTime = element(document, QStringLiteral("VIPTime"));
    // The pointer leads into the hash and may dangle once another purse is inserted, so use it at
    // once and don't keep it.
    return &*m_purses.insert(userKey, p);
}

QByteArray DemoShop::withPurse(const QByteArray& document, const Purse& p) const
{
    QString text = QString::fromUtf8(document);
    // Drop the old Gift element first, since the next step writes one beside Gold. A registered
    // user's document has none, but one that has it would end up with two.
    text.remove(QRegularExpression(QStringLiteral("<Gift>[^<]*</Gift>")));
    text.replace(QRegularExpression(QStringLiteral("<Gold>[^<]*</Gold>")),
                 QStringLiteral("<Gold>%1</Gold><Gift>%2</Gift>").arg(p.gold).arg(p.gift));
    text.replace(QRegularExpression(QStringLiteral("<VIPTime>[^<]*</VIPTime>")),
                 QStringLiteral("<VIPTime>%1</VIPTime>").arg(p.vipTime.toHtmlEscaped()));
    return text.toUtf8();
}

QByteArray DemoShop::buyItem(const QByteArray& key, const QByteArray& id, const QByteArray& count)
{
    Purse* p = purse(key);
    const int itemId = number(id);
    const int n = number(count);
    if (!p || n <= 0)
        return "error";
    for (const Item& item : items()) {
        if (item.id != itemId)
            continue;
        // Multiply in 64 bits: 50 gold times 999999999 pieces is 49999999950, far beyond an int.
        // Once the cost is known not to exceed the purse, the cast back to int loses nothing.
        const qint64 cost = qint64(item.price) * n;
        if (cost > p->gold)
            return "nogold";
        p->gold -= int(cost);
        return "ok";
    }
    return "error";
}

QByteArray DemoShop::buyVip(const QByteArray& key, const QByteArray& id)
{
    Purse* p = purse(key);
    if (!p || id != "1" || p->gold < vipPrice)
        return "0";
    p->gold -= vipPrice;
    p->vipTime = QStringLiteral("2027-01-31 23:59:59");
    return "1";
}

QByteArray DemoShop::draw(const QByteArray& key)
{
    Purse* p = purse(key);
    if (!p)
        return "error";
    // Gifts pay before gold. With 12 gifts and 3 gold, the first draw takes 10 gifts; the next
    // finds 2 gifts and 3 gold, too little of either, and answers "nogold".
    if (p->gift >= drawGifts)
        p->gift -= drawGifts;
    else if (p->gold >= drawGold)
        p->gold -= drawGold;
    else
        return "nogold";
    return QByteArray::number(m_prize() % 25);
}
