#pragma once

#include <functional>

#include <QByteArray>
#include <QHash>
#include <QString>

class FakeWebService;

// The economy of the local backend: items for gold, top-up options (paid on the demo payment
// page), VIP for gold and the lucky draw. Each signed-in user has a purse that starts from his
// user document; purchases and draws spend from it, and every refresh of the user shows it.
class DemoShop {
public:
    struct Purse {
        int gold = 0;
        int gift = 0;
        QString vipTime;
    };
    struct Item {
        int id;
        const char* name;
        int price;
    };
    static const QList<Item>& items();
    static constexpr int vipPrice = 500;
    static constexpr int drawGifts = 10;
    static constexpr int drawGold = 5;

    // Teaches `web` the shop's methods and the payment page, and wraps the refresh of the user
    // (installed before) so that it shows the purse. `prize` picks a draw's code (0 to 24).
    void install(FakeWebService& web, std::function<int()> prize = {});

    // The purse of a user key; none for a key that the refresh does not know.
    Purse* purse(const QByteArray& userKey);

    static QByteArray itemList();
    static QByteArray pointOptions();
    static QByteArray vipOptions();

private:
    QByteArray buyItem(const QByteArray& key, const QByteArray& id, const QByteArray& count);
    QByteArray buyVip(const QByteArray& key, const QByteArray& id);
    QByteArray draw(const QByteArray& key);
    QByteArray withPurse(const QByteArray& document, const Purse& purse) const;

    std::function<QByteArray(const QByteArray& key)> m_document;
    std::function<int()> m_prize;
    QHash<QByteArray, Purse> m_purses;
};
