// Every shop list that a web-service reply fills, through its page's reply handler: a row is one
// line, and a long value in it is cut to what a row shows, so that one reply of a megabyte
// costs no more than a page of ordinary rows.
#include <functional>

#include <QtTest>

#include "AppTestKit.h"
#include "platform/ShownText.h"
#include "shop/ShopList.h"
#include "shop/buyvip.h"
#include "shop/daoju.h"
#include "shop/gift.h"
#include "shop/pay.h"
#include "shop/supergift.h"

namespace {

// A page on `window`, the column its rows show, and its list after the reply was handled.
struct ListPage {
    const char* column;
    std::function<ShopList*(QWidget* window, const QString& reply)> answer;
};

template <class Page, class Handler, class Holder>
ListPage page(const char* column, void (Handler::*back)(const QString&), ShopList* Holder::*list)
{
    return {column, [back, list](QWidget* window, const QString& reply) {
                Page* shown = new Page(window);
                shown->setGeometry(0, 0, 640, 960);
                (shown->*back)(reply);
                return shown->*list;
            }};
}

const QList<std::pair<const char*, ListPage>>& pages()
{
    static const QList<std::pair<const char*, ListPage>> all{
        {"DaoJu.GetDaoJu", page<daoju>("DJName", &daoju::GetDaoJuBack, &daoju::optionlist)},
        {"Pay.GetVIP", page<buyvip>("OptionName", &buyvip::OnGetVIPBack, &buyvip::optionlist)},
        {"Pay.GetPoint", page<pay>("OptionName", &pay::OnGetPointBack, &pay::optionlist)},
        {"Gift.GetGifts", page<gift>("GiftName", &gift::GetGiftsBack, &gift::listcom)},
        {"Gift.GetSuperGifts", page<supergift>("GiftName", &supergift::GetGiftsBack, &supergift::listcom)},
    };
    return all;
}

} // namespace

class tst_ShopListReplies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { AppTestKit::usePhoneLook(); }

    void aLongValueIsCutOnEveryList_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < pages().size(); ++i)
            QTest::newRow(pages()[i].first) << i;
    }

    void aLongValueIsCutOnEveryList()
    {
        QFETCH(int, index);
        const ListPage& shown = pages()[index].second;
        const QString value = QStringLiteral("9876543210").repeated(20000);
        const QString reply = QStringLiteral("<NewDataSet><ds><ID>7</ID><%1>%2</%1></ds><ds><ID>8</ID><%1>短</%1></ds></NewDataSet>")
                                  .arg(QLatin1String(shown.column), value);
        QWidget window;
        window.resize(640, 960);
        ShopList* list = shown.answer(&window, reply);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(list->count(), 2);
        const QString first = list->item(0)->text();
        QVERIFY(first.size() <= ShopList::MaxRowChars + 1);
        QVERIFY(first.startsWith(value.left(100)));
        QCOMPARE(first.back(), ShownText::Ellipsis);
        // The short row after it is whole, and both are entries a purchase can name.
        QVERIFY(list->item(1)->text().startsWith(QStringLiteral("短")));
        QCOMPARE(list->entries().first().value, QStringLiteral("7"));
        // What the list paints of the long row: one line of the row's height.
        QCOMPARE(list->visualItemRect(list->item(1)).top(), list->visualItemRect(list->item(0)).bottom() + 1);
    }
};

QTEST_MAIN(tst_ShopListReplies)
#include "tst_ShopListReplies.moc"
