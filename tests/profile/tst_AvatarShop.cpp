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
#include "profile/XingXiangRenderer.h"
#include "profile/userxingxiang.h"
#include "skins/SkinButton.h"
#include "skins/SkinList.h"

namespace {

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
    std::unique_ptr<LobbyBackends> m_env;
    userxingxiang* m_shop = nullptr;
    QList<QByteArray> m_pictures; // paths of the pictures asked for over plain HTTP

    QList<QByteArray> lists() const { return m_env->requests("ClientUserXingXiang.Get"); }
    QList<QByteArray> buys() const { return m_env->requests("ClientUserXingXiang.Buy"); }
    XingXiangRenderer* tile(int index) const
    {
        return qobject_cast<XingXiangRenderer*>(m_shop->xingxianglist()->itemWidget(index));
    }
    QStringList prices() const
    {
        QStringList texts;
        for (int i = 0; i < m_shop->xingxianglist()->count(); ++i)
            texts << tile(i)->price()->text();
        return texts;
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
        m_env->web.setPictures([this](const FakeRequest& request) {
            m_pictures << request.path;
            return DemoProfile::lookPicture(request.path);
        });
        m_env->web.setReply("ClientUserXingXiang.Get", ThreeLooks);
        GlobalObject::LoginUser()->setSex(false);
        m_shop = new userxingxiang(&m_env->window);
        m_shop->setGeometry(20, 20, 600, 900);
        m_env->window.show();
    }
    void cleanup()
    {
        delete m_shop;
        m_env.reset();
    }

    void asksOnceForEachSex()
    {
        m_shop->Show();
        QTRY_COMPARE(prices(), QStringList({"金币：100", "金币：300", "金币：0"}));
        QVERIFY2(lists().first().contains("&uk=DEMOKEY0001&sex=0&t="), lists().first());
        // The pictures come over plain HTTP from the web host.
        QTRY_COMPARE(m_pictures.size(), 3);
        QVERIFY(m_env->web.requestLines().contains("GET /game/xingxiang/nv1.png HTTP/1.1"));
        for (int i = 0; i < 3; ++i)
            QTRY_VERIFY(!tile(i)->picture()->pixmap().isNull());
        const QImage shown = m_env->window.grab().toImage();
        const QPoint middle = tile(0)->picture()->mapTo(&m_env->window, tile(0)->picture()->rect().center());
        QVERIFY(shown.pixelColor(middle) != m_env->window.palette().color(QPalette::Window));
        m_env->window.grab().save(QDir::temp().filePath("profile-avatar-shop.png"));

        m_shop->Show();
        QCOMPARE(m_env->requestsBeforeMarker("ClientUserXingXiang.Get").size(), 1);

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
        const QByteArray large = HostilePictures::png(QSize(XingXiangRenderer::MaxPictureSide, XingXiangRenderer::MaxPictureSide));
        const QByteArray hiding = HostilePictures::icoHolding(HostilePictures::png(QSize(2100, 2100)), 256);
        m_env->web.setPictures([this, large, hiding](const FakeRequest& request) {
            m_pictures << request.path;
            return request.path.endsWith("nv2.png") ? hiding : large;
        });
        PicturePoolHold hold;
        m_shop->Show();
        QTRY_COMPARE(prices().size(), 3);
        auto* decoder = tile(1)->findChild<PictureDecoder*>();
        QTRY_VERIFY(decoder->busy());
        hold.release();
        QTRY_VERIFY(!decoder->busy());
        QVERIFY(tile(1)->picture()->pixmap().isNull());
        for (int i : {0, 2}) {
            QTRY_VERIFY(!tile(i)->picture()->pixmap().isNull());
            QCOMPARE(tile(i)->picture()->pixmap().size(), tile(i)->picture()->size());
        }
    }

    // A price shows whole and centred in its label: in the label's own size while it fits, else
    // as large as still fits.
    void pricesShowWhole_data()
    {
        QTest::addColumn<QString>("gold");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("three digits") << "100" << false;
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
        const QImage shown = tile(0)->grab().toImage();
        const QRect label(price->mapTo(tile(0), QPoint(0, 0)), price->size());
        // The first and last columns of the label that hold some of its white text.
        int first = -1;
        int last = -1;
        for (int x = label.left(); x <= label.right(); ++x) {
            for (int y = label.top(); y <= label.bottom(); ++y) {
                if (qGray(shown.pixel(x, y)) > 128) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        QVERIFY(first >= 0);
        const int left = first - label.left();
        const int right = label.right() - last;
        QVERIFY2(left > 0 && right > 0 && qAbs(left - right) <= 2,
                 qPrintable(QString("text from %1 to %2 in a label %3 wide").arg(left).arg(label.width() - right).arg(label.width())));
        QCOMPARE(price->fontSize() < MyLabel().fontSize(), smaller);
        if (smaller)
            QVERIFY2(last - first >= label.width() * 0.85, qPrintable(QString("text %1 wide").arg(last - first + 1)));
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("tiles");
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
        QTRY_COMPARE(m_shop->xingxianglist()->count(), 3);
        m_shop->OnGetBack(QString::fromUtf8(reply));
        QTEST(m_shop->xingxianglist()->count(), "tiles");
    }

    void aFailedRequestIsAskedAgain()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString dead = QString("127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        const QString live = m_env->web.host();
        useWebHost(dead);
        m_shop->Show();
        QTRY_VERIFY(!m_shop->hadload());
        useWebHost(live);
        m_shop->Show();
        QTRY_COMPARE(m_shop->xingxianglist()->count(), 3);
        QCOMPARE(lists().size(), 1);
    }

    void picturePathIsEncodedBySegment()
    {
        m_env->web.setReply("ClientUserXingXiang.Get",
                            "<NewDataSet><ds><id>9</id><suolue>nv/甲 1.png</suolue><gold>5</gold></ds>"
                            "<ds><id>10</id><suolue>a?b#c/../x.png</suolue><gold>5</gold></ds></NewDataSet>");
        m_shop->Show();
        QTRY_COMPARE(m_pictures.size(), 2);
        QVERIFY(m_pictures.contains("/game/nv/%E7%94%B2%201.png"));
        QVERIFY(m_pictures.contains("/game/a%3Fb%23c/../x.png"));
    }

    void buying_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("boxes");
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
        QTRY_COMPARE(m_shop->xingxianglist()->count(), 3);
        LobbyBackends::tap(tile(1)->buyButton());
        AlertShow* box = m_env->lastAlert();
        QVERIFY(box);
        QCOMPARE(box->message(), QString("购买选定的形象需要消耗[300]点金币，VIP半价，钻石会员免费，确认购买吗？"));
        LobbyBackends::tap(box->buttons().at(0));
        QTRY_COMPARE(buys().size(), 1);
        QVERIFY2(buys().first().contains("&uk=DEMOKEY0001&id=5&t="), buys().first());
        QFETCH(QStringList, boxes);
        QTRY_COMPARE(m_env->openAlerts(), boxes);
    }

    void unansweredOrRefusedBuysNothing()
    {
        ManualClock clock;
        m_shop->Show();
        QTRY_COMPARE(m_shop->xingxianglist()->count(), 3);
        LobbyBackends::tap(tile(2)->buyButton());
        QCOMPARE(m_env->lastAlert()->message(), QString("购买选定的形象需要消耗[0]点金币，VIP半价，钻石会员免费，确认购买吗？"));
        clock.advance(6000);
        QVERIFY(m_env->openAlerts().isEmpty());
        LobbyBackends::tap(tile(0)->buyButton());
        LobbyBackends::tap(m_env->lastAlert()->buttons().at(1));
        QVERIFY(m_env->requestsBeforeMarker("ClientUserXingXiang.Buy").isEmpty());
    }
};

QTEST_MAIN(tst_AvatarShop)
#include "tst_AvatarShop.moc"
