/*
 * Builds the JSON records the player panel reads and holds the window, clock and fake web service
 * that a panel test runs in. A derived test class calls startWeb once if it needs web replies,
 * open before each test, close after it and stopWeb at the end. A test shows a record, taps a
 * child widget, then reads the outcome from m_calls, from the open message boxes or from the
 * service's request lines. The service outlives the single tests, so its request lines add up,
 * while window, panel, clock and m_calls start afresh in open.
 */
#pragma once
// The player panel where the room screen puts it on a 640×960 screen, in a window of its own,
// with the clock under the test's control, the panel's calls to the room screen recorded, and
// helpers that find its children where a finger would and answer its message boxes.

#include <algorithm>
#include "TestFailure.h"

#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

#include "FakeWebService.h"
#include "TestCa.h"
#include "app/Alert.h"
#include "app/AlertShow.h"
#include "app/AppConfig.h"
#include "app/AppStyle.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/SmallButton.h"
#include "app/User.h"
#include "platform/ManualClock.h"
#include "platform/Timer.h"
#include "seats/UserActionPanel_ShuPing.h"
#include "skins/SkinButton.h"
#include "skins/TileLayout.h"

namespace PlayerPanelKit {

// open() signs this id in, so a seat built with it is the viewer's own.
inline constexpr int viewerId = 10001;

// The keys of `more` go into the nested User object and replace defaults of the same name:
// {{"Sex", false}} changes User.Sex. Outer keys such as IsMaster are changed with with().
inline QJsonObject seat(int userId, int position, int identity = 5, bool alive = true, int level = 0, QJsonObject more = {})
{
    // UserLevel and JingYan are text, unlike the numeric UserID and Position: level 12 is stored
    // as "12".
    QJsonObject user{{"NickName", QStringLiteral("玩家%1").arg(userId)},
                     {"Sex", true},
                     {"UserLevel", QString::number(level)},
                     {"JingYan", "1650"}};
    for (auto it = more.begin(); it != more.end(); ++it)
        user.insert(it.key(), it.value());
    return QJsonObject{{"UserID", userId}, {"Position", position}, {"Identity", identity}, {"Alive", alive},
                       {"IsMaster", false}, {"DiSanFang", false}, {"User", user}};
}

// The record is taken by value, so the caller's object stays unchanged and calls can be nested. An
// existing key is overwritten.
inline QJsonObject with(QJsonObject record, const QString& key, const QJsonValue& value)
{
    record.insert(key, value);
    return record;
}

// `more` is inserted last and wins over the arguments: room(0, 1, {{"Status", 2}}) has status 2.
// Protect is the text "false", whereas CunZhangDead is a real boolean.
inline QJsonObject room(int step, int status = 0, const QJsonObject& more = {})
{
    QJsonObject r{{"Step", step}, {"Status", status}, {"Protect", "false"}, {"CunZhangDead", false}};
    for (auto it = more.begin(); it != more.end(); ++it)
        r.insert(it.key(), it.value());
    return r;
}

// The position is given apart from the one inside `user`, and nothing here checks that they agree;
// pass the same number to both, as in seat(1234, 3) with position 3.
inline QJsonObject request(const QJsonValue& user, const QJsonObject& roomRecord, const QJsonObject& viewer, int position,
                    const QJsonArray& messages = {})
{
    return QJsonObject{{"UserInfo", user},        {"RoomInfo", roomRecord}, {"Position", position},
                       {"ActionUser", viewer},    {"CurrentCount", 0},      {"RepeatCount", 0},
                       {"UserMessages", messages}};
}


class Fixture : public QObject {
protected:
    QTemporaryDir m_dir;
    // Declared before m_web and so destroyed after it, because the service is started with this
    // authority's certificate and key files.
    std::unique_ptr<TestCa> m_ca;
    std::unique_ptr<FakeWebService> m_web;
    std::unique_ptr<QWidget> m_window;
    // A test moves time with advance(); advance(6000) lets an unanswered question close by itself.
    std::unique_ptr<ManualClock> m_clock;
    // A Qt child of m_window, which deletes it. Use it only between open() and close().
    UserActionPanel_ShuPing* m_panel = nullptr;
    QStringList m_calls;

    // The fake web service with its throw-away authority, for the whole test program.
    bool startWeb()
    {
        m_ca = std::make_unique<TestCa>();
        m_web = std::make_unique<FakeWebService>();
        return m_ca->ok() && m_web->start(m_ca->certFile(), m_ca->keyFile());
    }
    // A fresh sign-in (user 10001, key "K") and a fresh, closed panel.
    void open()
    {
        // Must come before the key and user id are set below, since it drops the signed-in state
        // left by an earlier test.
        GlobalObject::tearDown();
        Size::setClient(640, 960);
        AppConfig config;
        config.dataDir = m_dir.path();
        // A test class that never calls startWeb() can still open the panel; the configuration
        // then keeps its default host.
        if (m_web) {
            config.webHost = m_web->host();
            config.extraCaFile = m_ca->caFile();
        }
        AppConfig::setCurrent(config);
        GlobalObject::setUserKey(QStringLiteral("K"));
        GlobalObject::LoginUser()->setID(viewerId);
        m_window = std::make_unique<QWidget>();
        m_window->resize(640, 960);
        AppStyle::install(m_window.get());
        Alert::setHost(m_window.get());
        m_clock = std::make_unique<ManualClock>();
        m_panel = new UserActionPanel_ShuPing(m_window.get());
        m_panel->setGeometry(125, 200, 390, 560);
        // Showing a window also shows its children unless they were hidden explicitly, so this
        // keeps the panel closed until a test shows it.
        m_panel->hide();
        m_window->show();
        m_calls.clear();
        record();
    }
    void close()
    {
        // The window goes first and takes the panel with it, so the clock outlives the widgets.
        m_window.reset();
        m_clock.reset();
        Alert::setHost(nullptr);
        Global::tearDown();
        GlobalObject::tearDown();
    }
    void stopWeb()
    {
        m_web.reset();
        m_ca.reset();
    }

    UserActionPanel_ShuPing& panel() { return *m_panel; }

    // What a finger finds at the middle of `w`, once the panel's content is scrolled to it as a
    // player would: true when it is `w` or one of its children.
    bool reachable(QWidget* w) const
    {
        // isVisible() also depends on the ancestors, so a button inside a hidden tile is out of
        // reach even when it is not hidden itself.
        if (w->isHidden() || !w->isVisible())
            return false;
        auto* content = m_panel->findChild<QScrollArea*>();
        if (content->widget()->isAncestorOf(w))
            content->ensureWidgetVisible(w, 0, 0);
        // Taken after the scrolling, which moves `w`. childAt() gives the topmost child at that
        // point, so a widget lying over `w`, such as an open message box, makes the answer false;
        // the walk up the parents accepts a child of `w`.
        const QPoint at = w->mapTo(m_window.get(), w->rect().center());
        for (QWidget* found = m_window->childAt(at); found; found = found->parentWidget())
            if (found == w)
                return true;
        return false;
    }
    // The tile's buttons a player can tap, in reading order.
    QStringList tileLabels()
    {
        // Delivers pending layout requests, so that the positions read below are current.
        QCoreApplication::sendPostedEvents();
        QList<SmallButton*> buttons;
        for (SmallButton* b : panel().buttonGroup->findChildren<SmallButton*>())
            if (reachable(b))
                buttons << b;
        // Rows first, then columns: a button at x 200, y 10 comes before one at x 0, y 60.
        // Positions are relative to each button's parent, so the order holds for buttons that
        // share one.
        std::sort(buttons.begin(), buttons.end(), [](SmallButton* a, SmallButton* b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        QStringList labels;
        for (SmallButton* b : buttons)
            labels << b->label();
        return labels;
    }
    void tap(QWidget* w)
    {
        QCoreApplication::sendPostedEvents();
        QVERIFY2(reachable(w), qPrintable(w->objectName() + " is not where a finger can reach it"));
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    QList<AlertShow*> openBoxes() const
    {
        QList<AlertShow*> boxes;
        // Closed boxes can still be children of the window, so only those that report themselves
        // open count.
        for (AlertShow* box : m_window->findChildren<AlertShow*>())
            if (box->isOpen())
                boxes << box;
        return boxes;
    }
    QStringList alerts() const
    {
        QStringList texts;
        for (AlertShow* box : openBoxes())
            texts << box->message();
        return texts;
    }
    // Includes requests from earlier tests, so take the count beforehand and look at what follows
    // it: with 2 before, the new ones are mid(2). The closing ampersand keeps a method name from
    // matching a longer one that begins with it.
    QList<QByteArray> requests(const QByteArray& method) const
    {
        QList<QByteArray> lines;
        for (const QByteArray& line : m_web->requestLines())
            if (line.contains("&method=" + method + "&"))
                lines << line;
        return lines;
    }
    // The web requests sent so far, once the replies in flight are in and handled: an order
    // marker (FakeHttpServer::requestsBeforeMarker).
    QList<QByteArray> settle(CallerLine caller = CallerLine::here())
    {
        return m_web->requestsBeforeMarker(caller);
    }
    // The message boxes open now are exactly `expected` once the replies in flight are in.
    void expectAlerts(const QString& expected)
    {
        // Polling for no boxes would pass at once, before a late reply could open one, so the
        // empty case first waits for the replies. A text can be polled for, and a second open box
        // fails the comparison.
        if (expected.isEmpty()) {
            settle();
            QCOMPARE(alerts(), QStringList());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(alerts(), QStringList{expected}, 20000);
        }
    }
    void record()
    {
        auto& p = panel();
        connect(&p, &UserActionPanel_ShuPing::actionRequested, this, [this](int a, int id, int s, int l) {
            m_calls << QStringLiteral("DoAction %1 %2 %3 %4").arg(a).arg(id).arg(s).arg(l);
        });
        connect(&p, &UserActionPanel_ShuPing::voteRequested, this,
                [this](int id, int s) { m_calls << QStringLiteral("DoVote %1 %2").arg(id).arg(s); });
        connect(&p, &UserActionPanel_ShuPing::qiangWeiRequested, this,
                [this](int id) { m_calls << QStringLiteral("DoQiangWei %1").arg(id); });
        connect(&p, &UserActionPanel_ShuPing::kickRequested, this,
                [this](int id) { m_calls << QStringLiteral("DoKick %1").arg(id); });
        connect(&p, &UserActionPanel_ShuPing::daiZouRequested, this,
                [this](int id) { m_calls << QStringLiteral("DoSelectDaiZou %1").arg(id); });
        connect(&p, &UserActionPanel_ShuPing::jiChengRequested, this,
                [this](int id) { m_calls << QStringLiteral("DoSelectJiCheng %1").arg(id); });
        // Makes the handler for signals that carry a whole user record. Only the UserID is written
        // down, and one that is not a number appears as 0. The name is kept as a pointer, so pass
        // a string literal.
        auto recordUser = [this](const char* name) {
            return [this, name](const QJsonObject& u) {
                m_calls << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(u.value("UserID").toInt());
            };
        };
        connect(&p, &UserActionPanel_ShuPing::giftRequested, this, recordUser("ShowGift"));
        connect(&p, &UserActionPanel_ShuPing::superGiftRequested, this, recordUser("ShowSuperGift"));
        connect(&p, &UserActionPanel_ShuPing::biaoJiRequested, this, recordUser("ShowBiaoJi"));
        connect(&p, &UserActionPanel_ShuPing::userMessageRequested, this, [this](const QString& t, const QString& x) {
            // The two-argument arg() fills both places in one pass, so a "%2" inside the first
            // text stays as it is.
            m_calls << QStringLiteral("ShowUserMessage %1|%2").arg(t, x);
        });
    }
    // Writes the widget's picture to a fixed folder under the system's temporary directory; the
    // same name replaces the earlier picture.
    static void save(QWidget& w, const QString& name)
    {
        const QString folder = QDir::temp().filePath(QStringLiteral("quorvel-uikit"));
        QDir().mkpath(folder);
        w.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
};

} // namespace PlayerPanelKit
