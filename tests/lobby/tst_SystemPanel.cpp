#include <QCheckBox>
#include <QTextEdit>
#include <QtTest>

#include "LobbyFixture.h"
#include "SkinTestKit.h"
#include "app/AlertShow.h"
#include "app/AppConfig.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/UserSettings.h"
#include "channels/chat.h"
#include "channels/zhidao.h"
#include "lobby/HelpPage.h"
#include "lobby/SystemSet.h"
#include "lobby/homephone.h"
#include "lobby/mianban.h"
#include "lobby/xinshouzhinan.h"
#include "platform/SharedObject.h"
#include "platform/ShownText.h"
#include "profile/friend_.h"
#include "profile/usercenter.h"
#include "skins/SkinRadioButton.h"
#include "room/RoomRecord.h"
#include "shop/choujiang.h"
#include "skins/SkinButton.h"

// The system panel over the lobby: its pages, its four actions, the settings page and the guide.
class tst_SystemPanel : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LobbyBackends> m_env;
    std::unique_ptr<LobbyFirstView> m_main;
    mianban* m_panel = nullptr;

    QStringList visiblePages() const
    {
        QStringList keys;
        for (const auto& p : mianban::pages())
            if (m_panel->page(p.key)->isVisible())
                keys << p.key;
        return keys;
    }
    // The guide's page area once it shows the help page behind `button`, served as `page` at
    // `path`, that holds `shown`.
    QTextEdit* showHelpPage(const char* button, const char* path, const QByteArray& page, const QString& shown)
    {
        m_env->web.setPage(path, [page](const FakeRequest&) { return page; });
        m_panel->Show("zhinan");
        xinshouzhinan* guide = m_panel->comxinshou();
        if (!QTest::qWaitFor([guide] { return guide->txthtml()->toPlainText().contains("本地演示服务器"); }, 20000))
            return nullptr;
        LobbyBackends::tap(guide->button(button));
        if (!QTest::qWaitFor([guide, shown] { return guide->txthtml()->toPlainText().contains(shown); }, 20000))
            return nullptr;
        return guide->txthtml();
    }

    QStringList helpRequests() const
    {
        QStringList paths;
        for (const QByteArray& line : m_env->web.requestLines())
            if (line.contains("/game/help/"))
                paths << QString::fromLatin1(line.mid(4, line.indexOf('?') - 4));
        return paths;
    }

private slots:
    void init()
    {
        m_env = std::make_unique<LobbyBackends>();
        m_main = std::make_unique<LobbyFirstView>(&m_env->window);
        m_panel = m_main->addSystemPanel(m_env->window);
        m_env->window.show();
    }
    void cleanup()
    {
        delete m_panel;
        m_main.reset();
        m_env.reset();
    }

    void firstOpeningShowsThePersonalCentre()
    {
        QCOMPARE(m_panel->lbsystem()->text(), QString("系统功能面板"));
        QVERIFY(visiblePages().isEmpty() || !m_panel->isVisible());
        m_panel->Show("");
        QVERIFY(m_panel->isVisible());
        QCOMPARE(m_panel->lbsystem()->text(), QString("个人中心"));
        QCOMPARE(visiblePages(), QStringList{"geren"});
        QVERIFY(m_panel->comusercenter()->btnself()->selected());
        m_env->window.grab().save(QDir::temp().filePath("panel-geren.png"));
    }

    void menuSwitchesPages_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("zhidao") << "btnzhidao" << "zhidao" << "在线指导咨询";
        QTest::newRow("zhinan") << "btnzhinan" << "zhinan" << "新手指南";
        QTest::newRow("dalaba") << "btndlb" << "dalaba" << "大喇叭";
        QTest::newRow("chat") << "btnliaotian" << "chat" << "公共聊天室";
        QTest::newRow("haoyou") << "btnhaoyou" << "haoyou" << "好友管理中心";
        QTest::newRow("geren") << "btngeren" << "geren" << "个人中心";
        QTest::newRow("shezhi") << "btnshezhi" << "shezhi" << "系统设置";
        QTest::newRow("chongzhi") << "btnchongzhi" << "chongzhi" << "充值中心";
        QTest::newRow("daoju") << "btndaoju" << "daoju" << "道具购买中心";
        QTest::newRow("choujiang") << "btnchoujiang" << "choujiang" << "幸运抽奖";
    }
    void menuSwitchesPages()
    {
        QFETCH(QString, button);
        QFETCH(QString, key);
        QFETCH(QString, title);
        m_panel->Show("");
        LobbyBackends::tap(m_panel->button(button));
        QCOMPARE(m_panel->lbsystem()->text(), title);
        QCOMPARE(visiblePages(), QStringList{key});
        QCOMPARE(m_panel->defaultshow(), key);
        // Closing and opening with the empty key brings the same page back.
        LobbyBackends::tap(m_panel->closeButton());
        QVERIFY(!m_panel->isVisible());
        m_panel->Show("");
        QCOMPARE(visiblePages(), QStringList{key});
        QCOMPARE(m_panel->lbsystem()->text(), title);
    }

    void unknownKeyEmptiesTheArea()
    {
        m_panel->Show("shezhi");
        m_panel->Show("nothing");
        QVERIFY(visiblePages().isEmpty());
        QCOMPARE(m_panel->lbsystem()->text(), QString("系统设置"));
        m_panel->Show("");
        QVERIFY(visiblePages().isEmpty());
    }

    void pagesWithALeavingStepAreTold()
    {
        chat* c = m_panel->comchat();
        m_panel->Show("chat");
        QCOMPARE(c->shownCount(), 1);
        QCOMPARE(c->hiddenCount(), 0);
        // Tapping the page shown: its leaving step runs before it is shown again.
        LobbyBackends::tap(m_panel->button("btnliaotian"));
        QCOMPARE(c->hiddenCount(), 1);
        QCOMPARE(c->shownCount(), 2);
        LobbyBackends::tap(m_panel->closeButton());
        QCOMPARE(c->hiddenCount(), 2);
        m_panel->Show("");
        QCOMPARE(c->hiddenCount(), 3);
        QCOMPARE(c->shownCount(), 3);
        LobbyBackends::tap(m_panel->button("btnzhidao"));
        QCOMPARE(c->hiddenCount(), 4);
        LobbyBackends::tap(m_panel->button("btngeren"));
        QCOMPARE(m_panel->comzhidao()->hiddenCount(), 1);
        // The personal centre has no leaving step.
        LobbyBackends::tap(m_panel->button("btnchoujiang"));
        QVERIFY(!m_panel->comusercenter()->isVisible());
        QCOMPARE(m_panel->comchoujiang()->shownCount(), 1);
    }

    void friendCentreGetsTheCurrentRoom()
    {
        m_panel->Show("haoyou");
        QVERIFY(!m_panel->comfriend()->roominfo());
        const auto room = std::make_shared<RoomRecord>(QJsonObject{{"ID", "3"}});
        GlobalObject::setCurrentRoom(room);
        m_panel->Show("haoyou");
        QVERIFY(m_panel->comfriend()->roominfo() == room);
    }

    void followingAFriendRunsTheEntryRules()
    {
        auto* lobby = new homephone(m_main.get(), &m_env->window);
        m_main->home = lobby;
        lobby->show(); // the panel lies over the lobby
        m_panel->raise();
        m_env->web.setReply("ClientUser.CheckInRoom", "1");
        m_panel->Show("haoyou");
        const auto room = std::make_shared<RoomRecord>(
            QJsonObject{{"ID", "4"}, {"RoomName", "友房"}, {"InSLevel", "1"}, {"InBLevel", "99"}, {"Password", ""}});
        emit m_panel->comfriend()->followRoom(room);
        QCOMPARE(lobby->txtroomname()->text(), QString("正在进入房间【友房】"));
        QTRY_COMPARE_WITH_TIMEOUT(m_main->calls, QStringList{"showRoom"}, 20000);
        QVERIFY(m_main->room == room);
        QVERIFY(m_panel->isVisible());
        delete lobby;
    }

    void signOut_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void signOut()
    {
        QFETCH(bool, yes);
        m_panel->Show("");
        LobbyBackends::tap(m_panel->button("btntuichudenglu"));
        QCOMPARE(m_env->openAlerts(), QStringList{"重新登陆|确定要重新登陆吗？"});
        LobbyBackends::tap(m_env->lastAlert()->buttons().at(yes ? 0 : 1));
        QCOMPARE(m_main->calls, yes ? QStringList{"ReLogin"} : QStringList{});
        QVERIFY(m_panel->isVisible());
    }

    void quit_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void quit()
    {
        QFETCH(bool, yes);
        QSignalSpy exits(m_panel, &mianban::exitRequested);
        m_panel->Show("");
        LobbyBackends::tap(m_panel->button("btnguanbiyouxi"));
        QCOMPARE(m_env->openAlerts(), QStringList{"退出游戏|确定要退出游戏吗？"});
        LobbyBackends::tap(m_env->lastAlert()->buttons().at(yes ? 0 : 1));
        QCOMPARE(exits.size(), yes ? 1 : 0);
        if (yes)
            QCOMPARE(exits.first().first().toInt(), 0);
        QVERIFY(m_main->calls.isEmpty());
    }

    void webSiteAndCustomerService()
    {
        m_panel->Show("");
        LobbyBackends::tap(m_panel->button("btnguanwang"));
        QCOMPARE(m_env->opened, QStringList{"https://" + m_env->web.host() + "/"});
        LobbyBackends::tap(m_panel->button("btnkefu"));
        QCOMPARE(m_env->openAlerts(), QStringList{"友情提示|为了获得更好的客服服务，请加" + AppConfig::current().kefuContact
                                                  + ",点击“是”将发起匿名咨询！"});
        LobbyBackends::tap(m_env->lastAlert()->buttons().at(1));
        QCOMPARE(m_env->opened.size(), 1);
        LobbyBackends::tap(m_panel->button("btnkefu"));
        LobbyBackends::tap(m_env->lastAlert()->buttons().at(0));
        QCOMPARE(m_env->opened.last(), AppConfig::current().kefuChatUrl);
    }

    // --- settings page ---

    void settingsDefaultsWriteNothing()
    {
        m_panel->Show("shezhi");
        SystemSet* page = m_panel->comsystemset();
        QStringList shown;
        for (QCheckBox* box : page->boxes())
            shown << box->text() + (box->isChecked() ? ":on" : ":off");
        QCOMPARE(shown, (QStringList{"隐身登录:off", "系统静音:off", "语音静音:off", "拒绝邀请:off", "拒收大喇叭:on",
                                     "拒收上线通知:on"}));
        for (const auto& e : SystemSet::entries())
            QVERIFY(GlobalObject::GlobalSO()->value(e.key).isUndefined());
        QCOMPARE(page->explanations().first()->text(), QString("勾选此项，将不会给好友发送上线通知。"));
        QCOMPARE(page->explanations().first()->color(), quint32(0xFF0000));
        m_env->window.grab().save(QDir::temp().filePath("panel-settings.png"));
    }

    void settingsBoxes_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < SystemSet::entries().size(); ++i)
            QTest::newRow(SystemSet::entries()[i].key) << i;
    }
    void settingsBoxes()
    {
        QFETCH(int, index);
        const QString key = SystemSet::entries()[index].key;
        SystemSet* page = m_panel->comsystemset();
        QCheckBox* box = page->boxes()[index];
        for (bool stored : {true, false}) {
            GlobalObject::GlobalSO()->setValue(key, stored);
            m_panel->Show("shezhi");
            QCOMPARE(box->isChecked(), stored);
        }
        // Every tap writes the new state; two taps end where they began.
        const bool before = box->isChecked();
        LobbyBackends::tap(box);
        QCOMPARE(GlobalObject::GlobalSO()->value(key), QJsonValue(!before));
        QCOMPARE(UserSettings::isOn(key), !before);
        LobbyBackends::tap(box);
        QCOMPARE(GlobalObject::GlobalSO()->value(key), QJsonValue(before));
        // The store outlives the program.
        SharedObject reopened("userinfo", m_env->data.path());
        QCOMPARE(reopened.value(key), QJsonValue(before));
    }

    void settingsReaders_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("one") << QJsonValue(1) << true;
        QTest::newRow("text true") << QJsonValue("true") << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    }
    void settingsReaders()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(bool, on);
        for (const QString& key : {QString("YinShen"), QString("XiTongJingYin"), QString("YuYinJingYin"),
                                   QString("JuJueYaoQing")})
            GlobalObject::GlobalSO()->setValue(key, stored);
        QCOMPARE(UserSettings::isOn(UserSettings::KeyYinShen), on);
        QCOMPARE(UserSettings::isOn(UserSettings::KeyXiTongJingYin), on);
        QCOMPARE(UserSettings::YuYinJingYin(), on);
        QCOMPARE(UserSettings::JuJueYaoQing(), on);
    }

    void refusalsStoreTrueWhenAbsent()
    {
        QVERIFY(!UserSettings::isOn(UserSettings::KeyXiTongJingYin));
        QVERIFY(GlobalObject::GlobalSO()->value("XiTongJingYin").isUndefined());
        QVERIFY(UserSettings::JINLABA());
        QCOMPARE(GlobalObject::GlobalSO()->value("JINLABA"), QJsonValue(true));
        GlobalObject::GlobalSO()->setValue("JINSHANGXIAN", false);
        QVERIFY(!UserSettings::JINSHANGXIAN());
        QCOMPARE(GlobalObject::GlobalSO()->value("JINSHANGXIAN"), QJsonValue(false));
        // The page shows what a reader stored meanwhile.
        m_panel->Show("shezhi");
        QVERIFY(m_panel->comsystemset()->cbJinLaBa()->isChecked());
        QVERIFY(!m_panel->comsystemset()->cbJinShangXian()->isChecked());
    }

    // --- newcomer guide ---

    void guideLoadsTheFrontPageOnce()
    {
        xinshouzhinan* guide = m_panel->comxinshou();
        QCOMPARE(guide->txthtml()->toPlainText(), QString("新手指南"));
        QVERIFY(guide->txthtml()->isReadOnly());
        QCOMPARE(guide->txthtml()->textInteractionFlags(), Qt::NoTextInteraction);
        m_panel->Show("zhinan");
        QVERIFY(guide->hadload());
        QTRY_VERIFY_WITH_TIMEOUT(guide->txthtml()->toPlainText().contains("本地演示服务器"), 20000);
        QCOMPARE(helpRequests(), QStringList{"/game/help/main.html"});
        QVERIFY(m_env->web.requestLines().last().contains("/game/help/main.html?t="));
        m_panel->Show("geren");
        m_panel->Show("zhinan");
        m_env->web.requestsBeforeMarker();
        QCOMPARE(helpRequests().size(), 1);
        m_env->window.grab().save(QDir::temp().filePath("panel-guide.png"));
    }

    void guideTopics_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("key");
        for (const auto& t : xinshouzhinan::topics())
            QTest::newRow(t.button) << QString(t.button) << QString::fromUtf8(t.label) << QString(t.key);
    }
    void guideTopics()
    {
        QFETCH(QString, button);
        QFETCH(QString, label);
        QFETCH(QString, key);
        m_panel->Show("zhinan");
        xinshouzhinan* guide = m_panel->comxinshou();
        QTRY_VERIFY_WITH_TIMEOUT(guide->txthtml()->toPlainText().contains("本地演示服务器"), 20000);
        QCOMPARE(guide->button(button)->label(), label);
        m_env->web.setPage(("/game/help/" + key + ".html").toLatin1(),
                           [key](const FakeRequest&) { return ("<p>topic " + key + "</p>").toUtf8(); });
        LobbyBackends::tap(guide->button(button));
        QTRY_COMPARE_WITH_TIMEOUT(guide->txthtml()->toPlainText(), "topic " + key, 20000);
        QVERIFY(helpRequests().contains("/game/help/" + key + ".html"));
    }

    void guidePagesLoadAndFollowNothing()
    {
        const QString local = QDir(m_env->data.path()).filePath("secret.png");
        QImage(8, 8, QImage::Format_RGB32).save(local);
        const QByteArray page = "<p>看图</p><img src=\"https://" + m_env->web.host().toLatin1()
                                + "/game/help/evil.png\"/><img src=\"file://" + local.toUtf8()
                                + "\"/><a href=\"https://example.invalid/\">链接</a>"
                                  "<link rel=\"stylesheet\" href=\"https://"
                                + m_env->web.host().toLatin1() + "/game/help/evil.css\"/>";
        QTextEdit* area = showHelpPage("btnshuju", "/game/help/shuju.html", page, "看图");
        QVERIFY(area);
        area->grab();
        for (const QByteArray& line : m_env->web.requestsBeforeMarker())
            QVERIFY2(!line.contains("evil"), line.constData());
        QVERIFY(area->document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(local)).isNull());
        // A tap where the link is drawn opens nothing and leaves the page as it is.
        QTextCursor onLink = area->document()->find("链接");
        QVERIFY(!onLink.isNull());
        onLink.setPosition(onLink.selectionStart() + 1);
        const QPoint linkAt = area->cursorRect(onLink).center();
        QCOMPARE(area->anchorAt(linkAt), QString("https://example.invalid/"));
        const QString before = area->toHtml();
        QTest::mousePress(area->viewport(), Qt::LeftButton, {}, linkAt);
        QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, linkAt);
        QCoreApplication::processEvents();  // what the tap left queued has run
        QVERIFY(m_env->opened.isEmpty());
        QCOMPARE(area->toHtml(), before);
    }

    // A help page's runs without a break opportunity wrap where the guide's lines are full, as a
    // plain text layout wraps them.
    void aHelpPageWrapsLongRunsWhereTheLineIsFull()
    {
        const QByteArray digits = QByteArray("1234567890").repeated(260);
        const QByteArray chineseAndRun = QStringLiteral("天黑请闭眼狼人请睁眼").repeated(10).toUtf8()
                                         + QByteArray("abcdefghijklmnopqrstuvwxy").repeated(60);
        const QByteArray page = "<html><body><p>" + digits + "</p><p>" + chineseAndRun + "</p></body></html>";
        QTextEdit* area = showHelpPage("btnvip", "/game/help/vip.html", page, "1234567890");
        QVERIFY(area);
        const auto [shown, plain] = SkinTestKit::shownAndPlainRows(*area->document());
        QVERIFY(shown.size() > 10);
        QCOMPARE(shown, plain);
    }

    // One unbroken run far past what the guide reads (it once froze the window for minutes): the
    // page is laid out as it is written for a screen: cut short, the run kept whole.
    void aHelpPageOfOneRunIsCut()
    {
        const QByteArray page = "<html><body><p>" + QByteArray(3 * HelpPage::MaxChars, 'a') + "</p></body></html>";
        QTextEdit* area = showHelpPage("btnvip", "/game/help/vip.html", page, "aaa");
        QVERIFY(area);
        QCOMPARE(area->toPlainText(), QString(ShownText::MaxUnits, u'a') + ShownText::Ellipsis + ShownText::Ellipsis);
    }
};

QTEST_MAIN(tst_SystemPanel)
#include "tst_SystemPanel.moc"
