/*
 * Exercises the chongzhi page, which holds two panes: compay sells gold through a page in the
 * browser, comvip buys VIP directly from the web service. Show() always lands on the gold pane,
 * and the VIP pane is reached by tapping rbvip, which is what openVip() does. Opening a pane loads
 * its options again, so the tests count requests to see how often that happened. An accepted list
 * of VIP options also refreshes the user, and tests that count refreshes first wait for that one.
 */
#include <QtTest>

#include "LobbyFixture.h"
#include "ShopTestKit.h"
#include "app/GlobalObject.h"
#include "app/User.h"
#include "shop/ShopList.h"
#include "shop/buyvip.h"
#include "shop/chongzhi.h"
#include "shop/pay.h"
#include "skins/SkinButton.h"
#include "skins/SkinRadioButton.h"

using namespace ShopTestKit;

// The top-up page: its two tabs, the gold pane's payment page and the VIP purchase.
class tst_TopUp : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LobbyBackends> m_env;
    chongzhi* m_page = nullptr;

    QStringList vipPurchases() const { return sentQueries(*m_env, "ClientPay.BuyVIP"); }
    // Returns when the two rows set in init() are listed. The refresh that the same reply sets off
    // may still be under way, so a test that counts refreshes waits for it separately.
    void openVip()
    {
        m_page->Show();
        LobbyBackends::tap(m_page->rbvip);
        QTRY_COMPARE(m_page->comvip->optionlist->count(), 2);
    }

private slots:
    void init()
    {
        m_env = std::make_unique<LobbyBackends>();
        // Three gold options against two for VIP, so a list filled from the wrong reply shows in
        // its count.
        m_env->web.setReply("Pay.GetPoint", rows({"ID=12;OptionName=10元 = 1000金币", "ID=13;OptionName=30元 = 3300金币",
                                                  "ID=14;OptionName=100元 = 12000金币"}));
        m_env->web.setReply("Pay.GetVIP", rows({"ID=3;OptionName=VIP一个月", "ID=4;OptionName=VIP一年"}));
        m_env->web.setReply("ClientUser.GetLoginUserInfo_New", "nouser");
        // This number turns up as userid in the address of the payment page.
        GlobalObject::LoginUser()->setID(345);
        m_page = new chongzhi(&m_env->window);
        place(m_page, *m_env);
    }
    void cleanup()
    {
        // The page goes before the window it was built on.
        delete m_page;
        m_env.reset();
    }

    void openingReturnsToTheGoldTab()
    {
        m_page->Show();
        QVERIFY(m_page->rbpay->selected());
        QTRY_COMPARE(m_page->compay->optionlist->count(), 3);
        QCOMPARE(m_page->compay->optionlist->item(2)->text(), QString("100元 = 12000金币"));
        // Loading selects nothing: the player has to choose before paying.
        QVERIFY(!m_page->compay->optionlist->selectedEntry());
        QCOMPARE(shownAt(*m_env, m_page->compay->optionlist->viewport()), m_page->compay->optionlist->viewport());
        save(m_env->window, "chongzhi-gold");

        // This calls Show() on the open page, which loads the gold options a second time before
        // the VIP tab is tapped.
        openVip();
        QVERIFY(m_page->rbvip->selected());
        QCOMPARE(shownAt(*m_env, m_page->comvip->optionlist->viewport()), m_page->comvip->optionlist->viewport());
        QCOMPARE(shownAt(*m_env, m_page->comvip->_buyvip_Button1()), m_page->comvip->_buyvip_Button1());
        save(m_env->window, "chongzhi-vip");

        m_page->hide();
        // The page was left on the VIP tab. Opening it again goes back to gold instead of to the
        // tab used last.
        m_page->Show();
        QVERIFY(m_page->rbpay->selected());
        QCOMPARE(shownAt(*m_env, m_page->compay->_pay_Button1()), m_page->compay->_pay_Button1());
        QVERIFY(!m_page->comvip->isVisible());
        // Tapping the selected gold tab loads it once more.
        LobbyBackends::tap(m_page->rbpay);
        // Four openings of the gold pane: two Show, the return from VIP and the tap.
        QTRY_COMPARE(sent(*m_env, "Pay.GetPoint"), 4);
        settle(*m_env);
        // Counted again after settling, so that a fifth load arriving late would be noticed.
        QCOMPARE(sent(*m_env, "Pay.GetPoint"), 4);
        for (const QByteArray& line : m_env->requests("Pay.GetPoint"))
            QVERIFY2(line.contains("&method=Pay.GetPoint&t="), line.constData());
    }

    void payingWithoutAnOption()
    {
        m_page->Show();
        QTRY_COMPARE(m_page->compay->optionlist->count(), 3);
        LobbyBackends::tap(m_page->compay->_pay_Button1());
        QCOMPARE(m_env->openAlerts(), QStringList{"系统提示|请在列表中选择支付选项"});
        // With nothing selected the tap ends in the alert, and no address is opened.
        QVERIFY(m_env->opened.isEmpty());
    }

    void paymentPageOpensInTheBrowser_data()
    {
        QTest::addColumn<QByteArray>("option");
        QTest::addColumn<QString>("query");
        QTest::newRow("plain id") << QByteArray("ID=12;OptionName=a") << "id=12&userid=345";
        // The reserved characters are encoded: & becomes %26, = becomes %3D and # becomes %23. The
        // option can then neither add a second userid nor cut off the real one.
        QTest::newRow("id with markup of a query") << QByteArray("ID=12&userid=1#x;OptionName=a")
                                                   << "id=12%26userid%3D1%23x&userid=345";
        // A row without an ID can still be picked. Its value is empty, and the address is opened
        // with an empty id.
        QTest::newRow("missing id") << QByteArray("OptionName=a") << "id=&userid=345";
    }
    void paymentPageOpensInTheBrowser()
    {
        QFETCH(QByteArray, option);
        QFETCH(QString, query);
        m_env->web.setReply("Pay.GetPoint", rows({QString::fromUtf8(option)}));
        m_page->Show();
        QTRY_COMPARE(m_page->compay->optionlist->count(), 1);
        pick(m_page->compay->optionlist, 0);
        LobbyBackends::tap(m_page->compay->_pay_Button1());
        // The environment records the address, so the test can compare it right after the tap.
        QCOMPARE(m_env->opened, QStringList{"https://" + m_env->web.host() + "/aliwap/pay.aspx?" + query});
        QVERIFY(m_env->openAlerts().isEmpty());
        // The gold pane refreshes nobody.
        settle(*m_env);
        QCOMPARE(sent(*m_env, "ClientUser.GetLoginUserInfo_New"), 0);
    }

    void vipOptionsRefreshTheUser_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("rowsShown");
        // Refreshes caused by the two taps below, on top of the one from opening the tab.
        QTest::addColumn<int>("refreshes");
        QTest::newRow("rows") << rows({"ID=3;OptionName=a"}) << 1 << 2;
        // A list without rows is still an accepted list: it empties the pane and refreshes the
        // user.
        QTest::newRow("no rows") << QByteArray("<NewDataSet/>") << 0 << 2;
        QTest::newRow("plain text") << QByteArray("error") << 0 << 2;
        // A refused reply, empty or malformed, leaves the two rows from openVip() in place and
        // refreshes nobody.
        QTest::newRow("empty") << QByteArray() << 2 << 0;
        QTest::newRow("malformed") << QByteArray("<NewDataSet><ds>") << 2 << 0;
    }
    void vipOptionsRefreshTheUser()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, rowsShown);
        QFETCH(int, refreshes);
        openVip();
        QTRY_COMPARE(sent(*m_env, "ClientUser.GetLoginUserInfo_New"), 1);
        // Replaced only now, so that the pane already shows two rows when the reply under test
        // arrives.
        m_env->web.setReply("Pay.GetVIP", reply);
        LobbyBackends::tap(m_page->rbvip);
        LobbyBackends::tap(m_page->rbvip);
        // One load from openVip() and one from each tap.
        QTRY_COMPARE(sent(*m_env, "Pay.GetVIP"), 3);
        QTRY_COMPARE(m_page->comvip->optionlist->count(), rowsShown);
        // Either 1 + 2 = 3 or 1 + 0 = 1. In the second case the check passes at once, which is why
        // it is repeated after settling.
        QTRY_COMPARE(sent(*m_env, "ClientUser.GetLoginUserInfo_New"), 1 + refreshes);
        settle(*m_env);
        QCOMPARE(sent(*m_env, "ClientUser.GetLoginUserInfo_New"), 1 + refreshes);
        QVERIFY(m_env->requests("Pay.GetVIP").last().contains("&method=Pay.GetVIP&t="));
    }

    void buyingVipWithoutAnOption()
    {
        openVip();
        LobbyBackends::tap(m_page->comvip->_buyvip_Button1());
        QCOMPARE(m_env->openAlerts(), QStringList{"系统提示|请在列表中选择支付选项"});
        settle(*m_env);
        QVERIFY(vipPurchases().isEmpty());
    }

    // Only the reply 1 means success here. The word ok, which the item shop takes for success,
    // counts as a failure.
    void vipIsBoughtAtOnce_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1") << QByteArray("1") << "购买成功";
        QTest::newRow("empty") << QByteArray() << "购买失败";
        QTest::newRow("ok") << QByteArray("ok") << "购买失败";
    }
    void vipIsBoughtAtOnce()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        m_env->web.setReply("ClientPay.BuyVIP", reply);
        openVip();
        // Lets the refresh from the options arrive first, so that the final count of 1 shows that
        // the purchase added none.
        QTRY_COMPARE(sent(*m_env, "ClientUser.GetLoginUserInfo_New"), 1);
        pick(m_page->comvip->optionlist, 0);
        LobbyBackends::tap(m_page->comvip->_buyvip_Button1());
        // No question: the purchase is on its way.
        QVERIFY(m_env->openAlerts().isEmpty());
        QTRY_COMPARE(vipPurchases().size(), 1);
        QVERIFY2(vipPurchases().first().startsWith("&method=ClientPay.BuyVIP&uk=DEMOKEY0001&id=3&t="),
                 qPrintable(vipPurchases().first()));
        QTRY_COMPARE(m_env->openAlerts(), QStringList{"系统提示|" + shown});
        settle(*m_env);
        QCOMPARE(sent(*m_env, "ClientUser.GetLoginUserInfo_New"), 1);
        // The bought option stays selected after the answer.
        QCOMPARE(m_page->comvip->optionlist->selectedEntry()->value, QString("3"));
    }

    // The button is not locked while a purchase is under way: two taps in a row send two
    // purchases, and each gets its own alert.
    void secondTapBuysAgain()
    {
        m_env->web.setReply("ClientPay.BuyVIP", "1");
        openVip();
        pick(m_page->comvip->optionlist, 1);
        LobbyBackends::tap(m_page->comvip->_buyvip_Button1());
        LobbyBackends::tap(m_page->comvip->_buyvip_Button1());
        QTRY_COMPARE(vipPurchases().size(), 2);
        // The extra parentheses are needed because the preprocessor would take the comma between
        // the braces as the start of another macro argument.
        QTRY_COMPARE(m_env->openAlerts(), (QStringList{"系统提示|购买成功", "系统提示|购买成功"}));
    }
};

QTEST_MAIN(tst_TopUp)
#include "tst_TopUp.moc"
