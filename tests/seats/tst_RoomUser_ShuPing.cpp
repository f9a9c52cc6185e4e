/*
 * Drives one seat tile through its public calls and checks what it shows, emits and asks the
 * network for. Avatars arrive asynchronously: Show() decides whether to load, avatarRequested
 * reports the address within that call, and avatarSource() names the picture finally on display,
 * so the cases poll it while the event loop runs. Every case starts with a web host on which
 * nothing listens; those that need a real picture start a FakeWebService with a TestCa
 * certificate, then point both the host setting and UrlLoader at it before calling Show(). Cases
 * about names, icons or buttons set the shared "SLL" value, which gives the tile a default picture
 * without a request.
 */
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QJsonObject>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "FakeWebService.h"
#include "HoldingHost.h"
#include "HostilePictures.h"
#include "PicturePoolHold.h"
#include "TestCa.h"
#include "app/AppConfig.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "app/User.h"
#include "platform/PictureDecoder.h"
#include "platform/SharedObject.h"
#include "platform/UrlLoader.h"
#include "seats/RoomUser_ShuPing.h"
#include "skins/SkinButton.h"

namespace {

// The id is a QVariant so that a case can pass a number or a text: 42 stays a JSON number,
// "../x?y#" a JSON string. The version goes into LastLiveTime and comes back as the t= part of the
// avatar address; "0" stands for a player without a picture of his own. Position is 12 in each
// record, so a case that needs another seat number sets it on the tile.
QJsonObject seat(const QVariant& userId, bool male = true, const QString& version = "3", const QString& level = "0")
{
    return QJsonObject{{"UserID", QJsonValue::fromVariant(userId)},
                       {"Position", 12},
                       {"Alive", true},
                       {"IsMaster", false},
                       {"JingZhang", false},
                       {"TuoGuan", false},
                       {"HadLeft", false},
                       {"User", QJsonObject{{"NickName", "阿狼"}, {"Sex", male}, {"LastLiveTime", version},
                                            {"UserLevel", level}}}};
}

// Hide is the text "false", not a JSON boolean, just as the hidden rooms below carry the text
// "true". Step 0 is a room still waiting for its game.
const QJsonObject openRoom{{"Hide", "false"}, {"Step", 0}};

// The buffer writes into the local byte array, which is declared first and so outlives it. The
// format is given by name because a buffer has no file suffix from which the writer could tell it.
QByteArray encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(picture);
    return bytes;
}

} // namespace

// Qt Test pairs slots by name: a slot ending in _data fills the table and the slot without the
// suffix runs once for each row. Renaming one of a pair without the other breaks the link.
class tst_RoomUser_ShuPing : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row too, not just once for each test function. The tear-down comes
    // first so that nothing set by an earlier row survives into the new settings. The host is
    // stored both in AppConfig and in GlobalObject; cases that move to another host later change
    // it through GlobalObject alone.
    void init()
    {
        GlobalObject::tearDown();
        AppConfig config;
        config.dataDir = m_dir.path();
        config.webHost = "127.0.0.1:1"; // nothing listens: every picture fails to load
        AppConfig::setCurrent(config);
        GlobalObject::setWebHost(config.webHost);
        Size::setClient(640, 960);
    }
    void cleanup() { GlobalObject::tearDown(); }

    void newTileIsEmpty()
    {
        RoomUser_ShuPing tile;
        QCOMPARE(tile.Position(), 0);
        // This is the seat's own show(), which returns a value and hides the one of QWidget. It
        // does not put the tile on screen; the cases that need that call setVisible(true).
        QCOMPARE(tile.show(), false);
        QVERIFY(!tile.userinfo());
        QCOMPARE(tile.positionLabel()->text(), QStringLiteral("0"));
        QCOMPARE(tile.size(), QSize(120, 130));
        // The signal reports real changes: setting 0 over 0 leaves the count at 0, and going from
        // 0 to 7 raises it to 1. Its first argument is the name of the property, not the new
        // value.
        QSignalSpy changes(&tile, &RoomUser_ShuPing::propertyChange);
        tile.setPosition(0);
        QCOMPARE(changes.count(), 0);
        tile.setPosition(7);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().first().toString(), QStringLiteral("Position"));
        QCOMPARE(tile.positionLabel()->text(), QStringLiteral("7"));
    }

    // There are three outcomes, not two. A known code shows the icon with a picture, 0 hides the
    // icon, and a code without a picture, such as 11 or -1, leaves the icon visible but empty.
    // Code that treats an unknown role like 0 would fail the last group.
    void roleIcon_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("picture");
        for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 21, 30, 31, 32, 33, 34, 35})
            QTest::addRow("role %d", code) << code << true << true;
        QTest::newRow("none") << 0 << false << false;
        for (int code : {11, 17, 20, 22, 29, 36, -1})
            QTest::addRow("no picture %d", code) << code << true << false;
    }
    void roleIcon()
    {
        QFETCH(int, code);
        QFETCH(bool, visible);
        QFETCH(bool, picture);
        RoomUser_ShuPing tile;
        // Role 7 goes in first so that each row replaces a picture already there. With 0 or 11 the
        // old pixmap has to be gone, which a fresh tile could not prove.
        tile.BiaoZhuShenFen(7);
        tile.BiaoZhuShenFen(code);
        QCOMPARE(!tile.imgIdentity->isHidden(), visible);
        QCOMPARE(!tile.imgIdentity->pixmap().isNull(), picture);
        // Compared as images because QPixmap has no equality operator of its own.
        if (picture)
            QCOMPARE(tile.imgIdentity->pixmap().toImage(), RoomUser_ShuPing::identityPicture(code).toImage());
    }

    // The first four rows reach a default picture for different reasons and must do so without a
    // request; the last one asks, fails and ends at the default too. The sex in the record picks
    // between avatarboy and avatargirl.
    void avatarChoice_data()
    {
        QTest::addColumn<QJsonObject>("room");
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("male");
        QTest::addColumn<bool>("requested");
        QTest::addColumn<QString>("source");
        const QJsonObject hidden{{"Hide", "true"}, {"Step", 0}};
        QTest::newRow("hidden room, man") << hidden << false << "3" << true << false << "avatarboy";
        QTest::newRow("hidden room, woman") << hidden << false << "3" << false << false << "avatargirl";
        QTest::newRow("saving traffic") << openRoom << true << "3" << false << false << "avatargirl";
        QTest::newRow("no own picture") << openRoom << false << "0" << true << false << "avatarboy";
        // Nothing listens on the web host: the failed load brings the default picture.
        QTest::newRow("failed load, woman") << openRoom << false << "3" << false << true << "avatargirl";
    }
    void avatarChoice()
    {
        QFETCH(QJsonObject, room);
        QFETCH(bool, saving);
        QFETCH(QString, version);
        QFETCH(bool, male);
        QFETCH(bool, requested);
        QFETCH(QString, source);
        // Has to be set before Show(), which is where the tile chooses between asking for the
        // picture and using a default.
        GlobalObject::GlobalSO()->setValue("SLL", saving);
        RoomUser_ShuPing tile;
        tile.setPosition(12);
        // Attached before Show() because the signal is emitted during that call: the count is
        // compared right after it, with no event loop in between.
        QSignalSpy asked(&tile, &RoomUser_ShuPing::avatarRequested);
        tile.Show(seat(42, male, version), {}, room);
        QCOMPARE(asked.count(), requested ? 1 : 0);
        QTRY_COMPARE_WITH_TIMEOUT(tile.avatarSource(), source, 15000);
        QVERIFY(!tile.avatar->pixmap().isNull());
        // The seat's number replaces the nickname in the stored record as well as on the label, so
        // whoever reads userinfo() gets "12号玩家" too. The tile and the record both say 12 here.
        if (room.value("Hide") == "true") {
            QCOMPARE(tile.txtnick->text(), QStringLiteral("12号玩家"));
            QCOMPARE(tile.userinfo()->value("User").toObject().value("NickName").toString(), QStringLiteral("12号玩家"));
        }
    }

    // Seat lists redraw the seats with every frame: in a hidden room, where each list may name
    // another player, the default picture on show stays the one built first.
    void aDefaultPictureOnShowIsKept()
    {
        RoomUser_ShuPing tile;
        tile.setPosition(12);
        const QJsonObject hidden{{"Hide", "true"}, {"Step", 0}};
        tile.Show(seat(42), {}, hidden);
        // A pixmap's cacheKey() changes when its content is replaced. An equal key after ten more
        // players therefore means the same pixmap was kept, not that an identical one was built
        // again.
        const qint64 shown = tile.avatar->pixmap().cacheKey();
        for (int id = 43; id < 53; ++id)
            tile.Show(seat(id), {}, hidden);
        QCOMPARE(tile.avatar->pixmap().cacheKey(), shown);
        // The counterpart of the loop above: a woman after the men needs the other default, so the
        // picture must change.
        tile.Show(seat(53, false), {}, hidden);
        QCOMPARE(tile.avatarSource(), QStringLiteral("avatargirl"));
        QVERIFY(tile.avatar->pixmap().cacheKey() != shown);
    }

    void avatarAddressIsEncoded()
    {
        // avatarUrl() takes the host from GlobalObject at the time of the call and fetches
        // nothing. Reserved characters in the id are percent-encoded, "/" to %2F, "?" to %3F and
        // "#" to %23, so the id remains one path segment; in the version "&" and "=" become %26
        // and %3D, so t stays the one parameter.
        GlobalObject::setWebHost("web.example");
        QCOMPARE(RoomUser_ShuPing::avatarUrl(seat(42, true, "1765900000")),
                 QStringLiteral("https://web.example/Game/Images/avatar/42.png?t=1765900000"));
        // A record from the server cannot climb out of the avatar folder or add to the query.
        QCOMPARE(RoomUser_ShuPing::avatarUrl(seat("../x?y#", true, "1&a=b")),
                 QStringLiteral("https://web.example/Game/Images/avatar/..%2Fx%3Fy%23.png?t=1%26a%3Db"));
    }

    void avatarLoadsOncePerPlayer()
    {
        RoomUser_ShuPing tile;
        QSignalSpy asked(&tile, &RoomUser_ShuPing::avatarRequested);
        // The id decides, not the version: the same player 42 with LastLiveTime "9" instead of "3"
        // causes no second request.
        tile.Show(seat(42), {}, openRoom);
        tile.Show(seat(42, true, "9"), {}, openRoom);
        QCOMPARE(asked.count(), 1);
        // Another player on an occupied seat is fetched even without a picture of his own.
        tile.Show(seat(43, false, "0"), {}, openRoom);
        // This differs from the "no own picture" row, where a fresh tile with version "0" asks for
        // nothing. Here the seat already showed another player, so the request goes out and
        // carries t=0 as it stands.
        QCOMPARE(asked.count(), 2);
        QCOMPARE(asked.last().first().toString(),
                 QStringLiteral("https://127.0.0.1:1/Game/Images/avatar/43.png?t=0"));
        QTRY_COMPARE_WITH_TIMEOUT(tile.avatarSource(), QStringLiteral("avatargirl"), 15000);
    }

    // A player's own picture comes from the web host over HTTPS and is kept at the box's size;
    // one too large to be an avatar (in bytes, in pixels, in what its container holds) or too
    // costly to decode is refused like a picture that failed, and the default shows.
    void avatarFromTheWebHost_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<bool>("shown");
        const QByteArray small = HostilePictures::png(QSize(114, 100));
        QTest::newRow("small picture") << small << true;
        QTest::newRow("large picture") << HostilePictures::png(QSize(1024, 1024)) << true;
        // Just one side is over the limit, by a single pixel, while the height is 20. The side
        // itself must be checked; a test on the area would let this picture through.
        QTest::newRow("too many pixels") << HostilePictures::png(QSize(RoomUser_ShuPing::MaxAvatarSide + 1, 20)) << false;
        // Bytes past the picture's end still count against the limit.
        QTest::newRow("too many bytes") << small + QByteArray(RoomUser_ShuPing::MaxAvatarBytes, '\0') << false;
        QTest::newRow("container hides a larger picture")
            << HostilePictures::icoHolding(HostilePictures::png(QSize(1100, 1100)), 256)
            << false;
        QTest::newRow("many scans")
            << HostilePictures::repeatedScans(HostilePictures::progressiveJpeg(QSize(256, 256)), 64 * 1024) << false;
    }
    void avatarFromTheWebHost()
    {
        QFETCH(QByteArray, picture);
        QFETCH(bool, shown);
        TestCa ca;
        QVERIFY(ca.ok());
        FakeWebService web;
        // Registered without a query, although the request arrives with ?t=3. The handler captures
        // the bytes by value, so it keeps its own copy for as long as the service holds it.
        web.setPage("/Game/Images/avatar/42.png", [picture](const FakeRequest&) { return picture; });
        QVERIFY(web.start(ca.certFile(), ca.keyFile(), 0));
        GlobalObject::setWebHost(web.host());
        UrlLoader::setExtraCaFile(ca.caFile());
        RoomUser_ShuPing tile;
        tile.Show(seat(42), {}, openRoom);
        const QString url = QStringLiteral("https://%1/Game/Images/avatar/42.png?t=3").arg(web.host());
        if (shown) {
            // avatarSource() changes to the web address once the picture is on display, so the
            // pixmap can be examined right after this wait. Both accepted rows, 114 by 100 and
            // 1024 by 1024, must end at exactly the size of the box.
            QTRY_COMPARE_WITH_TIMEOUT(tile.avatarSource(), url, 15000);
            QCOMPARE(tile.avatar->pixmap().size(), tile.avatar->size());
            const QImage drawn = tile.grab().toImage();
            // Reads the middle of the box from a rendering of the whole tile, which proves that
            // the picture is painted and not merely stored in the label.
            const QPoint middle = tile.avatar->geometry().center();
            QCOMPARE(QColor(drawn.pixel(middle)).green(), 200);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(tile.avatarSource(), QStringLiteral("avatarboy"), 15000);
        }
        // Holds for the refused pictures as well: a refusal must not lead to a second request for
        // the same address.
        QVERIFY(web.requestLines().size() == 1 && web.requestLines().first().startsWith("GET /Game/Images/avatar/42.png?t=3 "));
        UrlLoader::setExtraCaFile(QString());
    }

    // A picture the seat no longer wants is never fetched: not that of the player whom another
    // replaced before it went out, nor that of a player who left. The web host sees the picture
    // of the player who sits there now, then a marker asked for last.
    void supersededAvatarsAreNeverRequested()
    {
        TestCa ca;
        QVERIFY(ca.ok());
        FakeWebService web;
        QVERIFY(web.start(ca.certFile(), ca.keyFile(), 0));
        GlobalObject::setWebHost(web.host());
        UrlLoader::setExtraCaFile(ca.caFile());
        // Occupies the picture lane up to its limit, so that the loads below have to queue. On a
        // free lane the request for player 42 would go out at once and there would be nothing left
        // to supersede.
        HoldingHost holding;
        holding.takePictureLane();
        QTRY_COMPARE_WITH_TIMEOUT(holding.held(), UrlLoader::PicturesAtOnce, 20000);
        RoomUser_ShuPing replaced, left;
        replaced.Show(seat(42), {}, openRoom);
        replaced.Show(seat(43), {}, openRoom);
        left.Show(seat(44), {}, openRoom);
        left.Hide(0);
        // Deferred deletions normally wait until control returns to the event loop. Delivering
        // them here makes sure that whatever the tiles gave up through deleteLater() is gone
        // before the lane has room again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Queued last in the same lane. No page is registered for it, so its ioError tells that
        // the queue has been worked through up to this point; only then does the list of requests
        // say anything about 42 and 44.
        UrlLoader marker(nullptr, UrlLoader::Lane::Picture);
        QSignalSpy markerFailed(&marker, &UrlLoader::ioError);
        marker.load(QStringLiteral("https://%1/marker").arg(web.host()));
        holding.releaseOne();
        QTRY_COMPARE_WITH_TIMEOUT(markerFailed.count(), 1, 15000);
        // Compared whole and in order, so an extra request or a repeated one for 43 fails as well
        // as one for 42 or 44.
        QCOMPARE(web.requestLines(), QList<QByteArray>({"GET /Game/Images/avatar/43.png?t=3 HTTP/1.1", "GET /marker HTTP/1.1"}));
        holding.release();
        UrlLoader::setExtraCaFile(QString());
    }

    // The seat shows its empty box until the picture is decoded, then the picture.
    void avatarShowsOnceDecoded()
    {
        TestCa ca;
        QVERIFY(ca.ok());
        FakeWebService web;
        const QByteArray picture = HostilePictures::png(QSize(114, 100));
        web.setPage("/Game/Images/avatar/42.png", [picture](const FakeRequest&) { return picture; });
        QVERIFY(web.start(ca.certFile(), ca.keyFile(), 0));
        GlobalObject::setWebHost(web.host());
        UrlLoader::setExtraCaFile(ca.caFile());
        RoomUser_ShuPing tile;
        auto* decoder = tile.findChild<PictureDecoder*>();
        QVERIFY(decoder);
        // Must be in place before Show(). It holds back decoding while the download goes on, which
        // makes the short state between the two last long enough to be examined.
        PicturePoolHold hold;
        tile.Show(seat(42), {}, openRoom);
        // A busy decoder means that the bytes have arrived and been handed over. The two checks
        // that follow therefore look at a seat whose picture is present but not yet decoded.
        QTRY_VERIFY_WITH_TIMEOUT(decoder->busy(), 15000);
        QVERIFY(tile.avatarSource().isEmpty());
        QVERIFY(tile.avatar->pixmap().isNull());
        hold.release();
        QTRY_COMPARE(tile.avatarSource(), QStringLiteral("https://%1/Game/Images/avatar/42.png?t=3").arg(web.host()));
        QVERIFY(!tile.avatar->pixmap().isNull());
        UrlLoader::setExtraCaFile(QString());
    }

    // A new avatar repaints only its box on screen. After an opaque picture, one with transparency
    // shows the seat beneath it again, not what the window drew there before: on screen the box is
    // as it was before any picture.
    void avatarOnScreenAfterAnOpaqueOne()
    {
        TestCa ca;
        QVERIFY(ca.ok());
        FakeWebService web;
        QImage opaque(256, 256, QImage::Format_RGB32);
        opaque.fill(Qt::red);
        QImage clear(256, 256, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        const QByteArray opaqueBytes = encoded(opaque, "jpeg");
        const QByteArray clearBytes = encoded(clear, "png");
        // The address ends in .png while the body is a JPEG, so the picture has to be recognised
        // by its content and not by its name.
        web.setPage("/Game/Images/avatar/41.png", [opaqueBytes](const FakeRequest&) { return opaqueBytes; });
        web.setPage("/Game/Images/avatar/42.png", [clearBytes](const FakeRequest&) { return clearBytes; });
        QVERIFY(web.start(ca.certFile(), ca.keyFile(), 0));
        GlobalObject::setWebHost(web.host());
        UrlLoader::setExtraCaFile(ca.caFile());
        QWidget table;
        table.resize(200, 200);
        auto* tile = new RoomUser_ShuPing(&table);
        tile->move(20, 20);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const QPoint middle = tile->avatar->mapTo(&table, tile->avatar->rect().center());
        // Reads the pixel from the screen instead of from grab(). Grabbing the widget paints it
        // all afresh and would hide anything that a partial repaint had left behind, which is just
        // what this case looks for.
        const auto onScreen = [&] {
            return table.screen()->grabWindow(table.winId()).toImage().pixelColor(middle).rgb();
        };
        // The seat and the table, drawn afresh before any picture.
        const QRgb beneath = table.grab().toImage().pixelColor(middle).rgb();
        // Filling %1 with the host leaves %2 in the text, and the later arg(41) and arg(42)
        // replace it.
        const QString address = QStringLiteral("https://%1/Game/Images/avatar/%2.png?t=3").arg(web.host());
        tile->Show(seat(41), {}, openRoom);
        QTRY_COMPARE_WITH_TIMEOUT(tile->avatarSource(), address.arg(41), 15000);
        // JPEG's red is near, not exact.
        const auto red = [](QRgb pixel) { return qRed(pixel) > 240 && qGreen(pixel) < 16 && qBlue(pixel) < 16; };
        QTRY_VERIFY(red(onScreen()));
        tile->Show(seat(42), {}, openRoom);
        QTRY_COMPARE_WITH_TIMEOUT(tile->avatarSource(), address.arg(42), 15000);
        // Polled, because the repaint reaches the screen some time after avatarSource() has
        // changed.
        QTRY_COMPARE(onScreen(), beneath);
        UrlLoader::setExtraCaFile(QString());
    }

    // The out icon needs both a dead player and a game under way: the first row is dead at step 0
    // and shows none, the second is dead at step 2 and shows it, the third is alive. The name is
    // white for level "0" and red for "1" and "3".
    void stateIcons_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("alive");
        QTest::addColumn<int>("step");
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<bool>("out");
        QTest::newRow("plain, waiting") << "0" << false << 0 << 0xFFFFFFu << false;
        QTest::newRow("vip, out in game") << "1" << false << 2 << 0xFF0000u << true;
        QTest::newRow("vip alive") << "3" << true << 2 << 0xFF0000u << false;
    }
    void stateIcons()
    {
        QFETCH(QString, level);
        QFETCH(bool, alive);
        QFETCH(int, step);
        QFETCH(quint32, colour);
        QFETCH(bool, out);
        GlobalObject::GlobalSO()->setValue("SLL", true);
        RoomUser_ShuPing tile;
        QJsonObject record = seat(42, true, "3", level);
        record["Alive"] = alive;
        // Set in each row, so these two badges must show whatever the step and whether or not the
        // player is alive.
        record["IsMaster"] = true;
        record["JingZhang"] = true;
        tile.Show(record, {}, QJsonObject{{"Hide", "false"}, {"Step", step}});
        QCOMPARE(tile.txtnick->color(), colour);
        QCOMPARE(tile.txtnick->text(), QStringLiteral("阿狼"));
        QCOMPARE(!tile.imgOut->isHidden(), out);
        QVERIFY(!tile.imgMaster->isHidden());
        QVERIFY(!tile.imgJingZhang->isHidden());
        QVERIFY(!tile.avatar->isHidden());
    }

    // The button for taking the empty seat needs two things at once, a viewer with a VIP level and
    // step 0. Each of the last two rows takes one of them away.
    void hideEmptiesTheSeat_data()
    {
        QTest::addColumn<QString>("viewerLevel");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("takeSeat");
        QTest::newRow("vip, waiting") << "1" << 0 << true;
        QTest::newRow("no vip, waiting") << "0" << 0 << false;
        QTest::newRow("vip, in game") << "1" << 3 << false;
    }
    void hideEmptiesTheSeat()
    {
        QFETCH(QString, viewerLevel);
        QFETCH(int, step);
        QFETCH(bool, takeSeat);
        // This is the level of the person looking on, kept in the login user. The player in the
        // seat has level "0" throughout.
        GlobalObject::LoginUser()->setUserLevel(viewerLevel);
        GlobalObject::GlobalSO()->setValue("SLL", true);
        RoomUser_ShuPing tile;
        QJsonObject record = seat(42);
        record["IsMaster"] = true;
        tile.Show(record, {}, openRoom);
        // Role, speaking sign and buttons are switched on first, so that Hide() has something to
        // clear; on a fresh tile most of the checks below would pass without it.
        tile.BiaoZhuShenFen(5);
        tile.ShowFaYan();
        tile.btnAi->show();
        tile.btnVote->show();
        tile.Hide(step);
        QVERIFY(!tile.userinfo());
        QVERIFY(tile.avatar->isHidden());
        QVERIFY(tile.avatar->pixmap().isNull());
        QCOMPARE(tile.txtnick->text(), QString());
        for (QLabel* icon : {tile.imgIdentity, tile.imgMaster, tile.swfshuohua, tile.imgOut, tile.imgJingZhang})
            QVERIFY(icon->isHidden());
        QCOMPARE(!tile.btnZhanWei->isHidden(), takeSeat);
        QVERIFY(tile.btnVote->isHidden());
        QVERIFY(!tile.btnAi->isHidden()); // keeps its state
        tile.Show(record, {}, openRoom);
        QVERIFY(tile.btnZhanWei->isHidden());
    }

    void tapAsksForThePanelUnlessOnAButton()
    {
        GlobalObject::GlobalSO()->setValue("SLL", true);
        RoomUser_ShuPing tile;
        tile.setPosition(4);
        tile.Show(seat(42), {}, openRoom);
        tile.btnVote->show();
        tile.setVisible(true); // `show` is the seat's own member
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QSignalSpy panel(&tile, &RoomUser_ShuPing::ShowUserAction);
        QSignalSpy vote(&tile, &RoomUser_ShuPing::voteRequested);
        // The click lands on a child of the tile. Were it handed on to the tile as well, the panel
        // would be asked for too, hence the count of 0 below.
        QTest::mouseClick(tile.btnVote, Qt::LeftButton);
        QCOMPARE(vote.count(), 1);
        QCOMPARE(vote.first().at(1).toInt(), 4);
        QCOMPARE(panel.count(), 0);
        // Close to the top left corner, well away from the centred button, so the tile itself
        // receives the click.
        QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(panel.count(), 1);
        QCOMPARE(panel.first().first().toInt(), 4);
        // The action column only holds the shown buttons: one stands in the middle of the tile.
        QCOMPARE(tile.btnVote->mapTo(&tile, QPoint(0, 0)).y() + tile.btnVote->height() / 2, tile.height() / 2);
    }

    void sharedHandlerForSupportAndMaster()
    {
        RoomUser_ShuPing tile;
        tile.setPosition(9);
        tile.btnHun->show();
        tile.btnZhu->show();
        tile.setVisible(true); // `show` is the seat's own member
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        // Both buttons report through this one signal, and no player has to be seated for it:
        // Show() is not called here.
        QSignalSpy chosen(&tile, &RoomUser_ShuPing::zhiChiRequested);
        QTest::mouseClick(tile.btnHun, Qt::LeftButton);
        QTest::mouseClick(tile.btnZhu, Qt::LeftButton);
        QCOMPARE(chosen.count(), 2);
    }

    void rendersAsASeat()
    {
        GlobalObject::GlobalSO()->setValue("SLL", true);
        RoomUser_ShuPing tile;
        tile.setPosition(3);
        QJsonObject record = seat(42, false, "3", "2");
        record["IsMaster"] = true;
        record["JingZhang"] = true;
        tile.Show(record, {}, openRoom);
        tile.BiaoZhuShenFen(4);
        tile.ShowFaYan();
        const QImage shot = tile.grab().toImage();
        QVERIFY(shot.save(QDir::temp().filePath("quorvel-seat-tile.png")));
        // Against the empty seat at the same place: the picture, the name and the badges
        // change a good part of the tile, not a pixel or two.
        RoomUser_ShuPing empty;
        // The same seat number as on the full tile, so the number label does not count as a
        // difference.
        empty.setPosition(3);
        const QImage blank = empty.grab().toImage();
        QCOMPARE(shot.size(), blank.size());
        // Each comparison adds 0 or 1. For a tile of 120 by 130 at a pixel ratio of 1 that is
        // 15600 pixels, of which more than 3900 must differ.
        int changed = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                changed += shot.pixel(x, y) != blank.pixel(x, y);
        QVERIFY2(changed > shot.width() * shot.height() / 4, qPrintable(QString::number(changed)));
    }

    // An empty seat still shows its place at the table: the rounded, darkened square with a light
    // edge, over whatever lies beneath (the room's background).
    void emptySeatShowsItsFrame()
    {
        QWidget table;
        // A palette, not a style sheet: a sheet's background would reach the tile's children too.
        QPalette palette = table.palette();
        palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        table.setPalette(palette);
        table.setAutoFillBackground(true);
        auto* tile = new RoomUser_ShuPing(&table);
        tile->move(10, 10);
        // Leaves a margin of 10 pixels around the tile, so the point (2, 2) read below lies on the
        // bare table.
        table.resize(tile->width() + 20, tile->height() + 20);
        const QImage shot = table.grab().toImage();
        const auto gray = [&](int x, int y) { return qGray(shot.pixel(tile->x() + x, tile->y() + y)); };
        const int beneath = qGray(shot.pixel(2, 2));
        const int inside = gray(tile->width() / 2, tile->height() / 3);
        const int edge = gray(1, tile->height() / 3);
        // The margin of 15 keeps slight differences in blending from deciding the result. The
        // table's 0x80 reads as gray 128, so the inside must be below 113 and the edge more than
        // 15 above the inside.
        QVERIFY2(inside < beneath - 15, qPrintable(QStringLiteral("%1 over %2").arg(inside).arg(beneath)));
        QVERIFY2(edge > inside + 15, qPrintable(QStringLiteral("%1 against %2").arg(edge).arg(inside)));
        // The corners are rounded off: the table shows through there.
        QCOMPARE(gray(0, 0), beneath);
    }

private:
    // The data directory of each case, shared by all of them; it is deleted together with the test
    // object.
    QTemporaryDir m_dir;
};

// Creates the application object that widgets need. The .moc include after it is required because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_RoomUser_ShuPing)
#include "tst_RoomUser_ShuPing.moc"
