/*
 * Runs the shop pages against DemoShop and DemoAccounts, which keep real balances, instead of
 * against canned replies. Each purchase goes through the page, is charged by the backend and is
 * then read back from the signed-in user after a refresh. Amounts carry over from one step to the
 * next within a test, so the order of the steps fixes the expected numbers. The handlers installed
 * on the web service use the shop and the accounts, which must therefore outlive it.
 */
#include <QLineEdit>
#include <QtTest>

#include "DemoData.h"
#include "DemoRegistration.h"
#include "DemoShop.h"
#include "DemoSignIn.h"
#include "LobbyFixture.h"
#include "ShopTestKit.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/User.h"
#include "shop/ShopList.h"
#include "shop/buyvip.h"
#include "shop/chongzhi.h"
#include "shop/choujiang.h"
#include "shop/daoju.h"
#include "shop/pay.h"
#include "app/SmallButton.h"
#include "skins/SkinButton.h"
#include "skins/SkinRadioButton.h"

using namespace ShopTestKit;

// The shop pages against the local backend's economy: what a purchase or a draw costs shows
// in the user's next refresh.
class tst_ShopOnBackend : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LobbyBackends> m_env;
    std::unique_ptr<DemoAccounts> m_accounts;
    std::unique_ptr<DemoShop> m_shop;

    // Puts the user in place straight from a document, without a request to the web service.
    void signIn(const QByteArray& document)
    {
        QVERIFY(GlobalObject::UpdateUserInfo(QString::fromUtf8(document)));
    }

private slots:
    void init()
    {
        m_env = std::make_unique<LobbyBackends>();
        m_accounts = std::make_unique<DemoAccounts>();
        DemoSignIn::install(m_env->web, *m_accounts, "127.0.0.1:9");
        m_shop = std::make_unique<DemoShop>();
        // The prize code is fixed at 12, so the draw below has one known text.
        m_shop->install(m_env->web, [] { return 12; });
        m_env->window.show();
    }
    void cleanup()
    {
        // The web service answers from the shop and the accounts: it goes first.
        m_env.reset();
        m_shop.reset();
        m_accounts.reset();
    }

    // One user's gold through three pages: 1500 - 2 x 30 = 1440 after the items, 1435 after a draw
    // for 5, and 935 after a VIP option that costs 500.
    void itemsVipAndDrawsSpendGold()
    {
        signIn(DemoData::userDocument("127.0.0.1:9"));
        // The pages are locals, so they are gone before cleanup() resets the window they were
        // built on.
        daoju shop(&m_env->window);
        shop.setGeometry(20, 100, 600, 800);
        shop.Show();
        QTRY_COMPARE(shop.optionlist->count(), int(DemoShop::items().size()));
        pick(shop.optionlist, 2); // 畅通卡, 30 gold
        shop.txtCount->setText("2");
        LobbyBackends::tap(shop.btnPay);
        answer(m_env->lastAlert(), "是");
        QTRY_COMPARE(m_env->openAlerts(), QStringList{"系统提示|道具购买成功！"});
        // The success alert does not mean that the new balance is in. It comes with the refresh
        // that follows.
        QTRY_COMPARE(GlobalObject::LoginUser()->Gold(), QString("1440"));
        // The next page takes the same rectangle, so this one is hidden before it opens.
        shop.hide();

        choujiang draw(&m_env->window);
        draw.setGeometry(20, 100, 600, 800);
        draw.Show();
        LobbyBackends::tap(draw.btnChouJiang);
        answer(m_env->lastAlert(), "是");
        QTRY_COMPARE(draw.lbResult->text(), QString("奖：领导力+20，挡刀+20，表演+20 "));
        // Five vouchers are not enough: the draw took 5 gold.
        QTRY_COMPARE(GlobalObject::LoginUser()->Gold(), QString("1435"));
        draw.Hide();

        chongzhi topUp(&m_env->window);
        topUp.setGeometry(20, 100, 600, 800);
        topUp.Show();
        QTRY_COMPARE(topUp.compay->optionlist->count(), 3);
        pick(topUp.compay->optionlist, 0);
        LobbyBackends::tap(topUp.compay->_pay_Button1());
        // Paying for gold only opens a page in the browser, with the option's id and the user's id
        // in its query. The gold is not touched by it.
        QCOMPARE(m_env->opened, QStringList{"https://" + m_env->web.host() + "/aliwap/pay.aspx?id=1&userid=10001"});
        LobbyBackends::tap(topUp.rbvip);
        QTRY_COMPARE(topUp.comvip->optionlist->count(), 1);
        pick(topUp.comvip->optionlist, 0);
        LobbyBackends::tap(topUp.comvip->_buyvip_Button1());
        // Looks for the alert among those open instead of comparing the whole list, since earlier
        // ones may still be there.
        QTRY_VERIFY(m_env->openAlerts().contains("系统提示|购买成功"));
        // The purchase refreshes nobody; the next list of options does.
        LobbyBackends::tap(topUp.rbvip);
        QTRY_COMPARE(GlobalObject::LoginUser()->Gold(), QString("935"));
        QCOMPARE(GlobalObject::LoginUser()->VIPTime(), QString("2027-01-31 23:59:59"));
    }

    // The backend refuses a purchase as a whole and takes nothing for it. With 100 gold, 4 x 30 =
    // 120 is too much, while 3 x 30 = 90 goes through and leaves 10.
    void newUserRunsOutOfGold()
    {
        QVERIFY(m_accounts->add({"newbie", "新来的", "secret1", true}));
        // The key decides whose document the next call fetches, so it is set before
        // GetLoginUserInfo().
        GlobalObject::setUserKey(DemoSignIn::userKey(10002));
        GlobalObject::GetLoginUserInfo();
        QTRY_COMPARE(GlobalObject::LoginUser()->Gold(), QString("100"));
        daoju shop(&m_env->window);
        shop.setGeometry(20, 100, 600, 800);
        shop.Show();
        QTRY_COMPARE(shop.optionlist->count(), int(DemoShop::items().size()));
        pick(shop.optionlist, 2);
        shop.txtCount->setText("4");
        LobbyBackends::tap(shop.btnPay);
        answer(m_env->lastAlert(), "是");
        QTRY_COMPARE(m_env->openAlerts(), QStringList{"系统提示|道具购买失败，金币不足！"});
        shop.txtCount->setText("3");
        LobbyBackends::tap(shop.btnPay);
        answer(m_env->lastAlert(), "是");
        // The refusal from the first try may still be open, so the list of alerts is searched.
        QTRY_VERIFY(m_env->openAlerts().contains("系统提示|道具购买成功！"));
        QTRY_COMPARE(GlobalObject::LoginUser()->Gold(), QString("10"));
        save(m_env->window, "daoju-backend");
    }
};

QTEST_MAIN(tst_ShopOnBackend)
#include "tst_ShopOnBackend.moc"
