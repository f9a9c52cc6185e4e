/*
 * Drives the avatar shop widget against a fake web server and checks what it asks for, what it
 * paints and what a purchase sends. Each test gets fresh backends and a fresh shop from init(),
 * sets the replies it needs, and then calls Show(), which sends the list request. The server's
 * picture handler notes each path in m_pictures, and the helpers compare those paths with the
 * tiles in sight. Replies arrive through the event loop, so results are awaited with the QTRY
 * macros; where a request must not be sent, a marker request sent afterwards bounds the wait.
 * Tests that need pictures still under way hold the decoding pool and release it later.
 */
#include <QScrollBar>
#include <QTcpServer>
#include <QtTest>

#include "DemoProfile.h"
#include "HostilePictures.h"
#include "PicturePoolHold.h"
#include "LobbyFixture.h"
#include "app/AlertShow.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/SmallButton.h"
#include "app/User.h"
#include "platform/ImageView.h"
#include "platform/ManualClock.h"
#include "platform/PictureDecoder.h"
#include "platform/UrlLoader.h"
#include "profile/XingXiangListModel.h"
#include "profile/XingXiangRenderer.h"
#include "profile/XingXiangTileDelegate.h"
#include "profile/XingXiangTileView.h"
#include "profile/userxingxiang.h"
#include "skins/SkinButton.h"

namespace {

// `count` looks, each with a picture of its own.
QByteArray looks(int count)
{
    // Row i has id i and the picture look<i>.png, so a requested path tells which row asked for
    // it.
    QByteArray rows;
    for (int i = 0; i < count; ++i)
        rows += "<ds><id>" + QByteArray::number(i) + "</id><suolue>xingxiang/look" + QByteArray::number(i)
                + ".png</suolue><gold>1</gold></ds>";
    return "<NewDataSet>" + rows + "</NewDataSet>";
}

// The second row (id 5, price 300) is the one bought in buying(). The third has a price that is no
// number, which the shop shows as 0.
const QByteArray ThreeLooks = "<NewDataSet>"
                              "<ds><id>4</id><suolue>xingxiang/nv1.png</suolue><gold>100</gold></ds>"
                              "<ds><id>5</id><suolue>xingxiang/nv2.png</suolue><gold>300</gold></ds>"
                              "<ds><id>6</id><suolue>xingxiang/nv3.png</suolue><gold>lots</gold></ds>"
                              "</NewDataSet>";

} // namespace

// The avatar shop: when it asks for the list, its tiles and their pictures, and buying.
class tst_AvatarShop : public QObject {
    Q_OBJECT
private:
    // Owns the window that the shop is a child of, so the shop has to be deleted before this is
    // reset.
    std::unique_ptr<LobbyBackends> m_env;
    userxingxiang* m_shop = nullptr;
    QList<QByteArray> m_pictures; // paths of the pictures asked for over plain HTTP

    QList<QByteArray> lists() const { return m_env->requests("ClientUserXingXiang.Get"); }
    QList<QByteArray> buys() const { return m_env->requests("ClientUserXingXiang.Buy"); }
    XingXiangTileView* list() const { return m_shop->xingxianglist(); }
    QModelIndex at(int row) const { return m_shop->looks()->index(row); }
    // The tile as the list paints it at `row`.
    XingXiangRenderer* tile(int row) const { return m_shop->tiles()->tile(at(row)); }
    // Reads the labels of the tiles themselves, in list order. It is also used to wait for a list,
    // since it is empty until there are rows.
    QStringList prices() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << tile(i)->price()->text();
        return texts;
    }
    // A part of the tile at `row`, where the window shows it.
    QRect shownAt(int row, QWidget* part) const
    {
        // The part's geometry is relative to its tile, so it is moved by the tile's corner in
        // window coordinates. A part at (10, 20) in a tile whose corner lies at (30, 40) comes out
        // at (40, 60).
        return part->geometry().translated(list()->viewport()->mapTo(&m_env->window, list()->visualRect(at(row)).topLeft()));
    }
    QImage shown() const { return m_env->window.grab().toImage(); }
    // Gives a null pixmap while the row has no picture, which the tests use to tell that one has
    // not arrived or was refused.
    QPixmap picture(int row) const { return at(row).data(Qt::DecorationRole).value<QPixmap>(); }
    // Pictures asked for so far, once a picture asked for after them has arrived.
    QSet<QByteArray> picturesBeforeMarker()
    {
        UrlLoader marker(nullptr, UrlLoader::Lane::Picture);
        marker.load(XingXiangListModel::pictureUrl("marker.png"));
        // A marker that never arrives gives an empty set, which then fails the comparison with the
        // paths expected.
        if (!QTest::qWaitFor([this] { return m_pictures.contains("/game/marker.png"); }))
            return {};
        // A set hides repeats, so tests that care how often a picture was asked for look at the
        // size of m_pictures as well.
        QSet<QByteArray> asked(m_pictures.begin(), m_pictures.end());
        asked.remove("/game/marker.png");
        return asked;
    }
    // The same set without the wait, for use inside QTRY_COMPARE, which calls it again until it
    // matches.
    QSet<QByteArray> asked() const
    {
        QSet<QByteArray> paths(m_pictures.begin(), m_pictures.end());
        paths.remove("/game/marker.png");
        return paths;
    }
    // The pictures of the tiles that the list's viewport shows now.
    QSet<QByteArray> picturesInSight() const
    {
        QSet<QByteArray> shown;
        // A tile that is partly visible counts as in sight, since its rectangle need only touch
        // the viewport's.
        for (int i = 0; i < list()->count(); ++i)
            if (list()->visualRect(at(i)).intersects(list()->viewport()->rect()))
                shown << "/game/" + m_shop->looks()->item(i).value("SuoLue").toString().toUtf8();
        return shown;
    }
    // A tap on "购买" where the list paints it for the tile at `row`.
    void tapBuy(int row)
    {
        const QPoint middle = list()->buyRect(row).center();
        // Makes sure no other widget covers the spot, so the click below lands where a user's
        // would. On failure this returns from the helper alone, and the calling test goes on.
        QCOMPARE(m_env->window.childAt(list()->viewport()->mapTo(&m_env->window, middle)), list()->viewport());
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, middle);
    }
    // Web-service requests go out again through a fresh client, at the given host.
    void useWebHost(const QString& host)
    {
        GlobalObject::setWebHost(host);
        Global::tearDown();
    }

private slots:
    void init()
    {
        m_env = std::make_unique<LobbyBackends>();
        m_pictures.clear();
        // The path is noted when the request arrives, before the answer goes out. Its presence in
        // m_pictures therefore says nothing about whether the picture has been decoded or shown.
        m_env->web.setPictures([this](const FakeRequest& request) {
            m_pictures << request.path;
            return DemoProfile::lookPicture(request.path);
        });
        m_env->web.setReply("ClientUserXingXiang.Get", ThreeLooks);
        GlobalObject::LoginUser()->setSex(false);
        m_shop = new userxingxiang(&m_env->window);
        // The size decides how many tiles are in sight, on which the tests of picture requests
        // depend.
        m_shop->setGeometry(20, 20, 600, 900);
        m_env->window.show();
    }
    void cleanup()
    {
        // Deleting the shop first also takes it out of its parent. The other way round the window
        // would delete it as a child, and this line would delete it a second time.
        delete m_shop;
        m_env.reset();
    }

    void asksOnceForEachSex()
    {
        m_shop->Show();
        QTRY_COMPARE(prices(), QStringList({"金币：100", "金币：300", "金币：0"}));
        // The false set in init() goes out as sex=0, together with the user's key.
        QVERIFY2(lists().first().contains("&uk=DEMOKEY0001&sex=0&t="), lists().first());
        // The pictures come over plain HTTP from the web host.
        QTRY_COMPARE(m_pictures.size(), 3);
        QVERIFY(m_env->web.requestLines().contains("GET /game/xingxiang/nv1.png HTTP/1.1"));
        for (int i = 0; i < 3; ++i)
            QTRY_VERIFY(!picture(i).isNull());
        // A pixel in the middle of the picture that differs from the window's background shows
        // that the picture was painted, not merely loaded.
        const QColor background = m_env->window.palette().color(QPalette::Window);
        QVERIFY(shown().pixelColor(shownAt(0, tile(0)->picture()).center()) != background);
        m_env->window.grab().save(QDir::temp().filePath("profile-avatar-shop.png"));

        // Showing the shop again for the same sex sends nothing: the marker comes back with still
        // one list request before it.
        m_shop->Show();
        QCOMPARE(m_env->requestsBeforeMarker("ClientUserXingXiang.Get").size(), 1);

        // The new reply is in place before the sex changes, so a list that was not asked for again
        // would still show the three old prices.
        m_env->web.setReply("ClientUserXingXiang.Get",
                            "<NewDataSet><ds><id>1</id><suolue>xingxiang/nan1.png</suolue><gold>100</gold></ds></NewDataSet>");
        GlobalObject::LoginUser()->setSex(true);
        m_shop->Show();
        QTRY_COMPARE(prices(), QStringList{"金币：100"});
        QVERIFY(lists().last().contains("&sex=1&"));
    }

    // A tile keeps its picture at the tile's size, however large the picture from the web; one
    // whose container holds a larger picture than it claims is left out.
    void tilesKeepPicturesAtTheirSize()
    {
        // This one has the largest sides still accepted, so it must be scaled down to the tile and
        // not refused.
        const QByteArray large = HostilePictures::png(QSize(XingXiangListModel::MaxPictureSide, XingXiangListModel::MaxPictureSide));
        const QByteArray hiding = HostilePictures::icoHolding(HostilePictures::png(QSize(2100, 2100)), 256);
        // The pictures are captured by value because the handler stays with the server until
        // cleanup(), after these locals are gone.
        m_env->web.setPictures([this, large, hiding](const FakeRequest& request) {
            m_pictures << request.path;
            return request.path.endsWith("nv2.png") ? hiding : large;
        });
        // Keeps the decoders from finishing, so that all three can be counted together before any
        // goes away.
        PicturePoolHold hold;
        m_shop->Show();
        QTRY_COMPARE(prices().size(), 3);
        QTRY_COMPARE(m_shop->looks()->findChildren<PictureDecoder*>().size(), 3);
        hold.release();
        // A fetch and its decoder go once the picture is handed back.
        QTRY_VERIFY(m_shop->looks()->findChildren<PictureDecoder*>().isEmpty());
        QVERIFY(picture(1).isNull());
        const QImage window = shown();
        const QColor background = m_env->window.palette().color(QPalette::Window);
        for (int i : {0, 2}) {
            // The stored pixmap has the size of the tile's picture label, so what a row keeps in
            // memory does not grow with the picture sent.
            QCOMPARE(picture(i).size(), QSize(114, 264));
            QCOMPARE(picture(i).size(), tile(i)->picture()->size());
            QVERIFY(window.pixelColor(shownAt(i, tile(i)->picture()).center()) != background);
        }
        // The refused picture leaves its place in the tile unpainted, while the rows on either
        // side have theirs.
        QCOMPARE(window.pixelColor(shownAt(1, tile(1)->picture()).center()), background);
    }

    // A price shows whole and centred in its label: in the label's own size while it fits, else
    // as large as still fits.
    void pricesShowWhole_data()
    {
        QTest::addColumn<QString>("gold");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("three digits") << "100" << false;
        // Four digits are already too wide for the label's own font size, so the change to a
        // smaller one lies between three and four.
        QTest::newRow("four digits") << "2000" << true;
        QTest::newRow("six digits") << "123456" << true;
        QTest::newRow("six wide digits") << "888888" << true;
    }
    void pricesShowWhole()
    {
        QFETCH(QString, gold);
        QFETCH(bool, smaller);
        m_env->web.setReply("ClientUserXingXiang.Get", "<NewDataSet><ds><id>1</id><suolue>xingxiang/nv1.png</suolue>"
                                                       "<gold>" + gold.toUtf8() + "</gold></ds></NewDataSet>");
        m_shop->Show();
        QTRY_COMPARE(prices(), QStringList{"金币：" + gold});
        MyLabel* price = tile(0)->price();
        const QImage window = shown();
        const QRect label = shownAt(0, price);
        // The first and last columns of the label that hold some of its white text.
        int first = -1;
        int last = -1;
        for (int x = label.left(); x <= label.right(); ++x) {
            for (int y = label.top(); y <= label.bottom(); ++y) {
                // Light pixels count as text. The break leaves the inner loop once a column has
                // one, so first keeps the earliest such column and last ends at the latest.
                if (qGray(window.pixel(x, y)) > 128) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        // Without any text found, the margins below would be worked out from -1.
        QVERIFY(first >= 0);
        // Counts the empty columns on each side. In a label from 100 to 179 with text from 110 to
        // 168 they are 10 and 11, which is centred within the two allowed. A margin of 0 would
        // mean the text reaches the edge and may be cut off.
        const int left = first - label.left();
        const int right = label.right() - last;
        QVERIFY2(left > 0 && right > 0 && qAbs(left - right) <= 2,
                 qPrintable(QString("text from %1 to %2 in a label %3 wide").arg(left).arg(label.width() - right).arg(label.width())));
        // A label made on the spot gives the default font size to compare with.
        QCOMPARE(price->fontSize() < MyLabel().fontSize(), smaller);
        // A shrunk price must still use the room it has: in a label 80 wide, last - first has to
        // be at least 68.
        if (smaller)
            QVERIFY2(last - first >= label.width() * 0.85, qPrintable(QString("text %1 wide").arg(last - first + 1)));
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("tiles");
        // Three is the number of looks already shown, so 3 means the list was left as it was and 0
        // that it was emptied. An empty reply and broken markup leave it, while a reply without
        // rows or a bare word clears it.
        QTest::newRow("empty keeps the list") << QByteArray("") << 3;
        QTest::newRow("no rows empties it") << QByteArray("<NewDataSet></NewDataSet>") << 0;
        QTest::newRow("a word empties it") << QByteArray("error") << 0;
        QTest::newRow("broken markup changes nothing") << QByteArray("<NewDataSet><ds>") << 3;
        // The reply is read no further than the cap: what follows, broken as it is, is not read.
        QTest::newRow("rows past the cap") << "<NewDataSet>" + QByteArray("<ds><id>1</id></ds>").repeated(userxingxiang::MaxTiles + 1)
                                                  + "</broken>"
                                           << userxingxiang::MaxTiles;
    }
    void replies()
    {
        QFETCH(QByteArray, reply);
        m_shop->Show();
        // The first list has to be there before the reply under test, or a kept list could not be
        // told from one that never came.
        QTRY_COMPARE(list()->count(), 3);
        // Hands the reply to the shop directly, which takes it in before returning, so the count
        // is compared without waiting.
        m_shop->OnGetBack(QString::fromUtf8(reply));
        QTEST(list()->count(), "tiles");
    }

    // Of a full list, only the tiles in sight ask for their pictures; the others do once
    // scrolled into sight.
    void onlyTilesInSightAskForPictures()
    {
        m_env->web.setReply("ClientUserXingXiang.Get", looks(userxingxiang::MaxTiles));
        m_shop->Show();
        QTRY_COMPARE(list()->count(), userxingxiang::MaxTiles);
        const QSet<QByteArray> top = picturesInSight();
        // Guards the test itself: with no tile in sight, or nearly the whole list, the comparisons
        // below would prove little.
        QVERIFY(top.size() > 0 && top.size() < 20);
        QTRY_COMPARE(asked(), top);
        // Once the wanted paths are there, the marker shows that no tile out of sight asked as
        // well.
        QCOMPARE(picturesBeforeMarker(), top);
        // Each asked for once, and the marker.
        QCOMPARE(m_pictures.size(), top.size() + 1);

        list()->verticalScrollBar()->setValue(list()->verticalScrollBar()->maximum());
        const QSet<QByteArray> bottom = picturesInSight();
        QVERIFY(bottom.contains("/game/xingxiang/look199.png"));
        // The two ends of the list share no tile, so the paths expected after scrolling are simply
        // both sets together.
        QVERIFY(!bottom.intersects(top));
        QTRY_COMPARE(asked(), top + bottom);
        QCOMPARE(picturesBeforeMarker(), top + bottom);
        QTRY_VERIFY(!picture(199).isNull());
        const QColor background = m_env->window.palette().color(QPalette::Window);
        QVERIFY(shown().pixelColor(shownAt(199, tile(199)->picture()).center()) != background);
    }

    // A picture still on its way when its tile leaves sight is cancelled, and asked for again
    // when the tile comes back.
    void picturesOutOfSightAreCancelled()
    {
        m_env->web.setReply("ClientUserXingXiang.Get", looks(userxingxiang::MaxTiles));
        PicturePoolHold hold;
        m_shop->Show();
        QTRY_COMPARE(list()->count(), userxingxiang::MaxTiles);
        const QSet<QByteArray> top = picturesInSight();
        // Sent, and held in their decoders.
        QTRY_COMPARE(asked(), top);
        // Each requested picture sits in a decoder of its own, held there by the pool, so the
        // number of decoders is the number of pictures under way.
        QCOMPARE(m_shop->looks()->findChildren<PictureDecoder*>().size(), top.size());
        QScrollBar* bar = list()->verticalScrollBar();
        bar->setValue(bar->maximum());
        const QSet<QByteArray> bottom = picturesInSight();
        QTRY_COMPARE(asked(), top + bottom);
        // The decoders of the tiles scrolled away must go although the pool is still held, which
        // leaves those of the bottom tiles.
        QTRY_COMPARE(m_shop->looks()->findChildren<PictureDecoder*>().size(), bottom.size());
        bar->setValue(0);
        // The top tiles have asked twice and the bottom ones once: with 12 tiles in sight at
        // either end that makes 36 requests.
        QTRY_COMPARE(m_pictures.size(), 2 * top.size() + bottom.size());
        hold.release();
        QTRY_VERIFY(m_shop->looks()->findChildren<PictureDecoder*>().isEmpty());
        // At the top of the list the tiles in sight are the first rows, so their indexes run from
        // 0 to top.size() - 1.
        for (int i = 0; i < top.size(); ++i)
            QVERIFY(!picture(i).isNull());
    }

    // A new list cancels the pictures of the old one still on their way.
    void aNewListDropsTheOldPictures()
    {
        PicturePoolHold hold;
        m_shop->Show();
        QTRY_COMPARE(m_shop->looks()->findChildren<PictureDecoder*>().size(), 3);
        m_shop->OnGetBack(QString::fromUtf8(looks(3)));
        // Checked without letting the event loop run: the old fetches go within OnGetBack itself,
        // and no new picture can have reached a decoder yet.
        QVERIFY(m_shop->looks()->findChildren<PictureDecoder*>().isEmpty());
        hold.release();
        QTRY_VERIFY(m_pictures.contains("/game/xingxiang/look2.png"));
        QTRY_VERIFY(m_shop->looks()->findChildren<PictureDecoder*>().isEmpty());
        // Each look's coat has a colour of its own.
        const QPoint coat(57, 125);
        for (int i = 0; i < 3; ++i) {
            const QImage expected = QImage::fromData(DemoProfile::lookPicture("/game/xingxiang/look" + QByteArray::number(i) + ".png"));
            // Comparing the coat's colour shows that each row got the picture of the new list and
            // of its own path, not an old one or a neighbour's.
            QTRY_COMPARE(picture(i).toImage().pixelColor(coat), expected.pixelColor(coat));
        }
    }

    void aFailedRequestIsAskedAgain()
    {
        // Listening lets the system pick a free port; once closed, the port refuses connections,
        // so the first request fails quickly.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString dead = QString("127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        const QString live = m_env->web.host();
        useWebHost(dead);
        m_shop->Show();
        // Waits until the failure has been taken in. With hadload() false the second Show() asks
        // again, though the sex is the same.
        QTRY_VERIFY(!m_shop->hadload());
        useWebHost(live);
        m_shop->Show();
        QTRY_COMPARE(list()->count(), 3);
        // The first request never reached the fake server, so it has seen just the one made after
        // the host was put right.
        QCOMPARE(lists().size(), 1);
    }

    void picturePathIsEncodedBySegment()
    {
        m_env->web.setReply("ClientUserXingXiang.Get",
                            "<NewDataSet><ds><id>9</id><suolue>nv/甲 1.png</suolue><gold>5</gold></ds>"
                            "<ds><id>10</id><suolue>a?b#c/../x.png</suolue><gold>5</gold></ds></NewDataSet>");
        m_shop->Show();
        QTRY_COMPARE(m_pictures.size(), 2);
        // The character and the space are percent-encoded as UTF-8 bytes, while the slash between
        // segments stays. In the second path an unencoded ? would begin a query and # a fragment,
        // cutting the path short; the dots are sent as they stand.
        QVERIFY(m_pictures.contains("/game/nv/%E7%94%B2%201.png"));
        QVERIFY(m_pictures.contains("/game/a%3Fb%23c/../x.png"));
    }

    // A path past the cap (a megabyte of it in a hostile reply) is never built into a request.
    void aPicturePathPastTheCapIsNeverAsked()
    {
        // The four characters of ".png" bring this name exactly to the cap, and the "y" in front
        // of the next one takes it one past.
        const QString atTheCap = QString("x").repeated(XingXiangListModel::MaxPictureName - 4) + ".png";
        const QString pastTheCap = "y" + atTheCap;
        m_env->web.setReply("ClientUserXingXiang.Get", "<NewDataSet><ds><id>1</id><suolue>" + pastTheCap.toUtf8()
                                                           + "</suolue><gold>5</gold></ds><ds><id>2</id><suolue>"
                                                           + atTheCap.toUtf8() + "</suolue><gold>5</gold></ds></NewDataSet>");
        m_shop->Show();
        // The look with the overlong path still gets its tile; it merely goes without a picture.
        QTRY_COMPARE(list()->count(), 2);
        QTRY_COMPARE(asked(), QSet<QByteArray>{"/game/" + atTheCap.toUtf8()});
        QCOMPARE(picturesBeforeMarker(), QSet<QByteArray>{"/game/" + atTheCap.toUtf8()});
        QVERIFY(picture(0).isNull());
    }

    void buying_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("boxes");
        // Each entry is a box's title and its message, joined by a bar. The error reply opens two
        // boxes, the first showing the reply itself.
        QTest::newRow("ok") << QByteArray("ok") << QStringList{"系统提示|购买成功！"};
        QTest::newRow("nogold") << QByteArray("nogold") << QStringList{"系统提示|金币不足无法，无法购买形象！"};
        QTest::newRow("error") << QByteArray("error")
                               << QStringList({"系统提示|error", "系统提示|购买失败，形象可能不存在！"});
    }
    void buying()
    {
        QFETCH(QByteArray, reply);
        m_env->web.setReply("ClientUserXingXiang.Buy", reply);
        m_shop->Show();
        QTRY_COMPARE(list()->count(), 3);
        // The rest of the tile buys nothing.
        const QPoint onPicture = list()->viewport()->mapFrom(&m_env->window, shownAt(1, tile(1)->picture()).center());
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, onPicture);
        // Clicking the picture opens no box, so the question that follows must come from the
        // button.
        QVERIFY(m_env->openAlerts().isEmpty());
        tapBuy(1);
        AlertShow* box = m_env->lastAlert();
        QVERIFY(box);
        // The price in the question and the id in the request below both belong to the second of
        // the three looks, which ties the tapped row to what is bought.
        QCOMPARE(box->message(), QString("购买选定的形象需要消耗[300]点金币，VIP半价，钻石会员免费，确认购买吗？"));
        // The first button agrees; the test after this one uses the second to refuse.
        LobbyBackends::tap(box->buttons().at(0));
        QTRY_COMPARE(buys().size(), 1);
        QVERIFY2(buys().first().contains("&uk=DEMOKEY0001&id=5&t="), buys().first());
        QFETCH(QStringList, boxes);
        QTRY_COMPARE(m_env->openAlerts(), boxes);
    }

    void unansweredOrRefusedBuysNothing()
    {
        // Made before the tap, so that the time the question stays open runs on this clock and the
        // test need not really wait.
        ManualClock clock;
        m_shop->Show();
        QTRY_COMPARE(list()->count(), 3);
        tapBuy(2);
        QCOMPARE(m_env->lastAlert()->message(), QString("购买选定的形象需要消耗[0]点金币，VIP半价，钻石会员免费，确认购买吗？"));
        // Nobody has answered by now, and the question is gone of its own accord.
        clock.advance(6000);
        QVERIFY(m_env->openAlerts().isEmpty());
        tapBuy(0);
        LobbyBackends::tap(m_env->lastAlert()->buttons().at(1));
        // Covers both questions at once: neither the one that ran out nor the one refused has sent
        // a purchase before the marker.
        QVERIFY(m_env->requestsBeforeMarker("ClientUserXingXiang.Buy").isEmpty());
    }
};

// Widgets are shown and grabbed here, so this needs the full application object, unlike a test
// without windows.
QTEST_MAIN(tst_AvatarShop)
#include "tst_AvatarShop.moc"
