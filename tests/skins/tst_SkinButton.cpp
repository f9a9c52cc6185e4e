// Push buttons in their skins: the picture of each state, the label part, sizes on several
// screens, and the touch-only behaviour (no hover, no dimming, no taps while disabled).
#include <QSignalSpy>
#include <QTest>

#include "skins/PictureSkin.h"
#include "skins/SkinButton.h"
#include "skins/SkinRegistry.h"
#include "skins/TextLabel.h"
#include "SkinTestKit.h"

using SkinTestKit::save;
using SkinTestKit::showWindow;
using SkinTestKit::useScreen;

namespace {

// The mean grey of the picture, from 0 for black to 255 for white. The image must not be empty, or
// the division is 0 / 0.
double luminance(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (image.width() * image.height());
}

} // namespace

class tst_SkinButton : public QObject {
    Q_OBJECT

private slots:
    // showWindow also puts the grid back to 640×960, so a test that chose another screen does not
    // affect the next one.
    void init() { m_window = showWindow(QStringLiteral("#202030")); }
    void cleanup() { m_window.reset(); }

    // Each row names a skin and the resource paths it must report when up and when down. The skin
    // class also names the saved pictures.
    void pressShowsDownPictureUntilReleased_data()
    {
        QTest::addColumn<QString>("skinClass");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("down");
        QTest::newRow("MainButton") << "MainButton" << ":/Images/2016/anniu.png" << ":/Images/2016/anniu_over.png";
        QTest::newRow("MainButton1") << "MainButton1" << ":/Images/2016/anniu2.png" << ":/Images/2016/anniu2_over.png";
        QTest::newRow("k_sharen") << "k_sharen" << ":/images/2015/room/sharen.png"
                                  << ":/images/2015/room/sharen_hover.png";
        QTest::newRow("zuzhou") << "zuzhou" << ":/images/2015/room/zuzhou.png" << ":/images/2015/room/zuzhou_hover.png";
    }
    // Goes through one whole tap and checks the skin's state, its picture path and the painted
    // pixels at each stage. The path alone would not show that the picture was really drawn, hence
    // the grabs.
    void pressShowsDownPictureUntilReleased()
    {
        QFETCH(QString, skinClass);
        QFETCH(QString, up);
        QFETCH(QString, down);
        auto* button = new SkinButton(skinClass, QStringLiteral("开始游戏"), m_window.get());
        button->setGeometry(20, 20, 200, 70);
        button->show();
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QCOMPARE(button->skin()->currentPicture(), up);
        const QImage before = button->grab().toImage();
        save(*button, skinClass + QStringLiteral("-up"));

        // The point is in the button's own coordinates and lies well inside its 200×70 area; the
        // release uses the same point, so the tap counts as a click.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(60, 30));
        QCOMPARE(button->skin()->currentState(), QStringLiteral("down"));
        QCOMPARE(button->skin()->currentPicture(), down);
        const QImage pressed = button->grab().toImage();
        save(*button, skinClass + QStringLiteral("-down"));
        // The margin of 5 grey levels keeps a barely changed picture from passing as a pressed
        // one.
        QVERIFY2(luminance(pressed) < luminance(before) - 5, "the pressed picture is visibly darker");

        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(60, 30));
        QCOMPARE(button->skin()->currentState(), QStringLiteral("up"));
        QCOMPARE(button->skin()->currentPicture(), up);
        // Pixel for pixel the same as before the press, so nothing of the pressed look may linger.
        QCOMPARE(button->grab().toImage(), before);
        QCOMPARE(clicks.count(), 1);
    }

    // Presses inside, moves outside with the button held, and releases there. The picture must
    // come back on the move already, before the release.
    void slidingOffRestoresPictureAndDoesNotClick()
    {
        auto* button = new SkinButton(QStringLiteral("MainButton"), QStringLiteral("退出"), m_window.get());
        button->setGeometry(20, 20, 120, 60);
        button->show();
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(button->skinState(), QStringLiteral("down"));
        // Built by hand so that it carries the left button as held: QAbstractButton ignores moves
        // without it and would stay down. The move itself has no button of its own, hence
        // NoButton. The point (300, 300) is far outside the 120×60 button.
        QMouseEvent away(QEvent::MouseMove, QPointF(300, 300), button->mapToGlobal(QPointF(300, 300)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &away);
        QCOMPARE(button->skin()->currentState(), QStringLiteral("up"));
        QCOMPARE(button->skin()->currentPicture(), QStringLiteral(":/Images/2016/anniu.png"));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(300, 300));
        QCOMPARE(clicks.count(), 0);
    }

    // The skins listed include ones with a label part and one role action without, so both kinds
    // are compared.
    void disabledLooksLikeEnabledAndIgnoresTaps_data()
    {
        QTest::addColumn<QString>("skinClass");
        QTest::newRow("MainButton") << "MainButton";
        QTest::newRow("MainButton1") << "MainButton1";
        QTest::newRow("k_yanren") << "k_yanren";
    }
    // The state name changes to "disabled" while the pixels stay equal, so the check on the name
    // shows that the skin did switch, and the equal grabs show that the switch is invisible.
    void disabledLooksLikeEnabledAndIgnoresTaps()
    {
        QFETCH(QString, skinClass);
        auto* button = new SkinButton(skinClass, QStringLiteral("确认"), m_window.get());
        button->setGeometry(20, 20, 120, 60);
        button->show();
        const QImage enabled = button->grab().toImage();
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        button->setEnabled(false);
        QCOMPARE(button->skin()->currentState(), QStringLiteral("disabled"));
        const QImage disabled = button->grab().toImage();
        save(*button, skinClass + QStringLiteral("-disabled"));
        QCOMPARE(disabled, enabled);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(clicks.count(), 0);
        // The ignored tap must not have moved the skin to "down" or "up" either.
        QCOMPARE(button->skin()->currentState(), QStringLiteral("disabled"));
    }

    void hoverChangesNothing()
    {
        auto* button = new SkinButton(QStringLiteral("k_toupiao"), QString(), m_window.get());
        button->move(20, 20);
        button->resize(button->sizeHint());
        button->show();
        const QImage before = button->grab().toImage();
        QTest::mouseMove(button, QPoint(10, 10));
        // The enter event is sent directly, so the test does not depend on where the real pointer
        // is or on whether the platform reports the move above.
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), button->mapToGlobal(QPointF(10, 10)));
        QApplication::sendEvent(button, &enter);
        QCOMPARE(button->skin()->currentState(), QStringLiteral("up"));
        QCOMPARE(button->skin()->currentPicture(), QStringLiteral(":/images/2015/room/toupiao.png"));
        QCOMPARE(button->grab().toImage(), before);
    }

    // At 640×960 the factor is 1. For 750×1334 it is 750 / 640 = 1.171875, giving 117.19 and
    // 56.25, cut to 117×56. For 768×1024 it is 1024 / 960, giving 106.67 and 51.2, cut to 106×51.
    void roleActionSizeFollowsScreen_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<QSize>("size");
        QTest::newRow("640x960") << 640 << 960 << QSize(100, 48);
        QTest::newRow("750x1334") << 750 << 1334 << QSize(117, 56);
        QTest::newRow("768x1024") << 768 << 1024 << QSize(106, 51);
    }
    void roleActionSizeFollowsScreen()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, screenHeight);
        QFETCH(QSize, size);
        // The grid must be set before the buttons are made, since a skin takes its sizes when it
        // is built.
        useScreen(screenWidth, screenHeight);
        for (const QString& name : SkinRegistry::roleActionSkins()) {
            SkinButton button(name, QString());
            QCOMPARE(button.sizeHint(), size);
            // The cast is unchecked: it relies on every role action skin being a PictureSkin.
            QCOMPARE(static_cast<PictureSkin*>(button.skin())->boxSize(), size);
        }
        // Made once: a later change of the grid leaves a made skin alone.
        SkinButton built(QStringLiteral("k_jiuyao"), QString());
        // Asking for the skin forces it to be built now. Skins are made on demand, so without this
        // line the build would happen after the grid changes and the size would follow the smaller
        // screen.
        QVERIFY(built.skin());
        useScreen(320, 480);
        QCOMPARE(built.sizeHint(), size);
    }

    // The lists are compared in order, so a new or renamed skin has to be entered here at its
    // place. Each name must also build a skin that reports the same name, has the button states
    // and has no label part.
    void roleActionSkinsAreTheSixteenNames()
    {
        const QStringList expected = {"k_aimu",   "k_chuimian", "k_duyao",   "k_jicheng", "k_jingzhang", "k_jiuyao",
                                      "k_qiangbi", "k_qinglv",  "k_sharen",  "k_shouhu",  "k_toupiao",   "k_yanren",
                                      "k_zhanwei", "k_zhichi",  "k_zhuren",  "zuzhou"};
        QCOMPARE(SkinRegistry::roleActionSkins(), expected);
        for (const QString& name : expected) {
            SkinButton button(name, QString());
            QVERIFY2(button.skin(), qPrintable(name));
            QCOMPARE(button.skin()->skinClass(), name);
            QCOMPARE(button.skin()->states(), Skin::ButtonStates);
            QVERIFY(!button.skin()->labelDisplay());
        }
    }

    // The two buttons differ only in their text and have equal sizes, so equal grabs mean the text
    // was not drawn. Their positions do not matter, as each grab covers just the button.
    void roleActionDrawsNoLabel()
    {
        auto* plain = new SkinButton(QStringLiteral("k_shouhu"), QString(), m_window.get());
        auto* labelled = new SkinButton(QStringLiteral("k_shouhu"), QStringLiteral("无关文字"), m_window.get());
        plain->setGeometry(10, 10, 100, 48);
        labelled->setGeometry(10, 100, 100, 48);
        plain->show();
        labelled->show();
        QCOMPARE(labelled->grab().toImage(), plain->grab().toImage());
        save(*labelled, QStringLiteral("k_shouhu"));
    }

    // The tall 640×1136 screen keeps 50×35 because narrow screens scale by width alone. On
    // 768×1024 the values are 53.33 and 37.33, on 750×1334 they are 58.59 and 41.02; fractions are
    // cut, never rounded up.
    void mainButtonMinimumSize_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("640x960") << 640 << 960 << QSize(50, 35);
        QTest::newRow("640x1136") << 640 << 1136 << QSize(50, 35);
        QTest::newRow("768x1024") << 768 << 1024 << QSize(53, 37);
        QTest::newRow("750x1334") << 750 << 1334 << QSize(58, 41);
    }
    void mainButtonMinimumSize()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, screenHeight);
        QFETCH(QSize, minimum);
        useScreen(screenWidth, screenHeight);
        for (const QString& name : {QStringLiteral("MainButton"), QStringLiteral("MainButton1")}) {
            SkinButton button(name, QStringLiteral("是"));
            QCOMPARE(button.minimumSizeHint(), minimum);
            // The label may ask for more room than the minimum, but the preferred size must not
            // fall below it.
            QVERIFY(button.sizeHint().width() >= minimum.width());
            QVERIFY(button.sizeHint().height() >= minimum.height());
        }
    }

    void labelIsCentredAndFollowsChanges()
    {
        auto* button = new SkinButton(QStringLiteral("MainButton"), QStringLiteral("注册"), m_window.get());
        button->setGeometry(20, 20, 240, 80);
        button->show();
        TextLabel* label = button->skin()->labelDisplay();
        // Stops the test here if the skin has no label, before the pointer is used.
        QVERIFY(label);
        QCOMPARE(label->objectName(), QStringLiteral("labelDisplay"));
        QCOMPARE(label->text(), QStringLiteral("注册"));
        QCOMPARE(label->color(), 0xFFFFFFu);
        QCOMPARE(label->fontSize(), 22);
        QCOMPARE(label->textAlign(), QStringLiteral("center"));
        QVERIFY(label->width() > 0);
        QCOMPARE(label->geometry().center(), button->rect().center());

        // The label pointer fetched earlier is read again, so the new text has to reach the same
        // label object and not a replacement.
        button->setLabel(QStringLiteral("再来"));
        QCOMPARE(label->text(), QStringLiteral("再来"));
        save(*button, QStringLiteral("MainButton-label"));

        // The label part of MainButton1 keeps the label's own alignment.
        SkinButton other(QStringLiteral("MainButton1"), QStringLiteral("X"));
        QCOMPARE(other.skin()->labelDisplay()->textAlign(), QStringLiteral("left"));
    }

    void newSkinStandsInFirstState()
    {
        // No parent is given, so the test owns this skin and deletes it below.
        Skin* skin = SkinRegistry::create(QStringLiteral("MainButton"));
        QCOMPARE(skin->currentState(), QStringLiteral("disabled"));
        // An unknown state name is ignored and the current state stays.
        skin->setCurrentState(QStringLiteral("nonsense"));
        QCOMPARE(skin->currentState(), QStringLiteral("disabled"));
        delete skin;
        // An unknown skin class gives null, and a button made with one still works as an object
        // but has no skin.
        QVERIFY(!SkinRegistry::create(QStringLiteral("NoSuchSkin")));
        SkinButton bare(QStringLiteral("NoSuchSkin"), QStringLiteral("x"));
        QVERIFY(!bare.skin());
    }

    // A hidden button has no skin until it is shown or asked for its skin or size; the skin then
    // made looks and behaves as one asked for at once: the label, the state (a new skin stands in
    // "disabled" until told), the picture and the size.
    void deferredSkinIsMadeWhenNeeded_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("shown") << "show";
        QTest::newRow("asked for its skin") << "skin";
        QTest::newRow("asked for its size") << "size";
    }
    // The eager button gets its skin while hidden and before its geometry; the late one gets its
    // geometry first and its skin through the trigger. In the end both must look the same.
    void deferredSkinIsMadeWhenNeeded()
    {
        QFETCH(QString, trigger);
        auto* eager = new SkinButton(QStringLiteral("MainButton"), QStringLiteral("开始"), m_window.get());
        auto* late = new SkinButton(QStringLiteral("MainButton"), QStringLiteral("开始"), m_window.get());
        for (SkinButton* b : {eager, late})
            b->hide();
        QVERIFY(eager->skin());
        late->setGeometry(20, 20, 160, 60);
        eager->setGeometry(20, 100, 160, 60);
        QCOMPARE(late->skinClass(), QStringLiteral("MainButton"));
        // The skin is a child object of its button, so the search shows that neither the geometry
        // nor reading the class name has made one.
        QVERIFY(!late->findChild<Skin*>());

        if (trigger == QLatin1String("show"))
            late->show();
        else if (trigger == QLatin1String("skin"))
            QVERIFY(late->skin());
        else
            QCOMPARE(late->sizeHint(), eager->sizeHint());
        // Exactly one: showing, asking for the skin and asking for the size must share the same
        // skin and not each build their own.
        QCOMPARE(late->findChildren<Skin*>().size(), 1);
        QCOMPARE(late->skin(), late->findChild<Skin*>());
        // The button has to pass its state on after building, or the skin would still stand in
        // "disabled".
        QCOMPARE(late->skin()->currentState(), QStringLiteral("up"));
        QCOMPARE(late->skin()->labelDisplay()->text(), QStringLiteral("开始"));
        QCOMPARE(late->skin()->currentPicture(), QStringLiteral(":/Images/2016/anniu.png"));
        late->show();
        eager->show();
        // The grabs are comparable because both buttons are 160×60.
        QCOMPARE(late->grab().toImage(), eager->grab().toImage());
    }

private:
    // Parent of the buttons made with new: resetting it in cleanup deletes them, so the tests do
    // not.
    std::unique_ptr<QWidget> m_window;
};

QTEST_MAIN(tst_SkinButton)
#include "tst_SkinButton.moc"
