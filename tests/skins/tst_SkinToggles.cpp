// Radio buttons and check boxes in their skins: the eight states, which of them show the
// selected picture or colour, exclusive selection, and sizes on several screens.
#include <QButtonGroup>
#include <QSignalSpy>
#include <QTest>

#include "skins/RadioSkin.h"
#include "skins/SkinCheckBox.h"
#include "skins/SkinRadioButton.h"
#include "skins/TextLabel.h"
#include "SkinTestKit.h"

using SkinTestKit::save;
using SkinTestKit::showWindow;
using SkinTestKit::useScreen;

namespace {

// Puts a toggle into the state the row names: selected or not, enabled or not, held or not.
void putInState(SkinButton& button, bool selected, bool enabled, bool held)
{
    // Selection and enabling are set from code, so they work without any mouse event, and they
    // come before the press so that the button is held in its final state.
    button.setChecked(selected);
    button.setEnabled(enabled);
    // The button stays pressed when this returns. The caller has to send the release after its
    // checks, or the press would carry over to the next widget.
    if (held)
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
}

const QString Mark = QStringLiteral(":/images/2015/hall/radiobutton.png");
const QString MarkSelected = QStringLiteral(":/images/2015/hall/radiobutton_selected.png");

} // namespace

class tst_SkinToggles : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row. The widgets the tests create with this window as parent are
    // deleted with it in cleanup().
    void init() { m_window = showWindow(QStringLiteral("#203040")); }
    void cleanup() { m_window.reset(); }

    // Six of the eight combinations of the three flags. The two in which a disabled button is held
    // are not in the table.
    void stateTable_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("held");
        QTest::addColumn<QString>("state");
        // Kept apart from selected because the two differ in one row: a toggle that is selected
        // and disabled shows the unselected look.
        QTest::addColumn<bool>("selectedLook");
        // Colour of the tab's label as 0xRRGGBB. The u suffix in the rows matters, because Qt Test
        // compares the type of each value with the type of its column.
        QTest::addColumn<quint32>("tabColour");
        QTest::newRow("up") << false << true << false << "up" << false << 0xFFFFFFu;
        QTest::newRow("down") << false << true << true << "down" << false << 0xFFFFFFu;
        QTest::newRow("disabled") << false << false << false << "disabled" << false << 0xFFFFFFu;
        QTest::newRow("upAndSelected") << true << true << false << "upAndSelected" << true << 0xFFFF00u;
        // A selected tab has a colour of its own while held, whereas the radio button and the
        // check boxes keep their selected picture.
        QTest::newRow("downAndSelected") << true << true << true << "downAndSelected" << true << 0xFF9900u;
        QTest::newRow("disabledAndSelected") << true << false << false << "disabledAndSelected" << false << 0xFFFFFFu;
    }
    void stateTable()
    {
        QFETCH(bool, selected);
        QFETCH(bool, enabled);
        QFETCH(bool, held);
        QFETCH(QString, state);
        QFETCH(bool, selectedLook);
        QFETCH(quint32, tabColour);

        auto* radio = new SkinRadioButton(QStringLiteral("radiobutton"), QStringLiteral("男"), m_window.get());
        radio->setGeometry(10, 10, 200, 60);
        radio->show();
        putInState(*radio, selected, enabled, held);
        QCOMPARE(radio->skin()->currentState(), state);
        QCOMPARE(radio->skin()->currentPicture(), selectedLook ? MarkSelected : Mark);
        // Saved before the release below, so that the picture shows the held state.
        save(*radio, QStringLiteral("radiobutton-") + state);
        if (held)
            QTest::mouseRelease(radio, Qt::LeftButton, {}, QPoint(5, 5));

        // Radio buttons under one parent deselect each other, as selectingAnotherDeselectsAtOnce()
        // shows, so the first one is checked in full before this one is made.
        auto* tab = new SkinRadioButton(QStringLiteral("groupradiobutton"), QStringLiteral("公共频道"), m_window.get());
        tab->setGeometry(10, 80, 200, 40);
        tab->show();
        putInState(*tab, selected, enabled, held);
        QCOMPARE(tab->skin()->currentState(), state);
        // This skin shows its state in the colour of the label, where the radio button above uses
        // a picture.
        QCOMPARE(tab->skin()->labelDisplay()->color(), tabColour);
        save(*tab, QStringLiteral("groupradiobutton-") + state);
        if (held)
            QTest::mouseRelease(tab, Qt::LeftButton, {}, QPoint(5, 5));

        for (const QString& name : {QStringLiteral("jizhumima"), QStringLiteral("shengliuliang")}) {
            auto* box = new SkinCheckBox(name, QStringLiteral("不显示"), m_window.get());
            box->setGeometry(10, 130, 123, 27);
            box->show();
            putInState(*box, selected, enabled, held);
            QCOMPARE(box->skin()->currentState(), state);
            // The picture is the skin's name with 1 or 0 added: a selected, enabled jizhumima box
            // shows :/images/2015/login/jizhumima1.png.
            const QString picture = QStringLiteral(":/images/2015/login/") + name
                                    + (selectedLook ? QStringLiteral("1.png") : QStringLiteral("0.png"));
            QCOMPARE(box->skin()->currentPicture(), picture);
            save(*box, name + QLatin1Char('-') + state);
            if (held)
                QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 5));
        }
    }

    void touchingUnselectedRadioSelectsOnRelease()
    {
        auto* radio = new SkinRadioButton(QStringLiteral("radiobutton"), QStringLiteral("女"), m_window.get());
        radio->setGeometry(10, 10, 200, 60);
        radio->show();
        QTest::mousePress(radio, Qt::LeftButton, {}, QPoint(20, 30));
        // The press alone changes the state but not the selection, so the picture is still the
        // unselected one. The release does the selecting.
        QCOMPARE(radio->skin()->currentState(), QStringLiteral("down"));
        QCOMPARE(radio->skin()->currentPicture(), Mark);
        QTest::mouseRelease(radio, Qt::LeftButton, {}, QPoint(20, 30));
        QVERIFY(radio->selected());
        QCOMPARE(radio->skin()->currentState(), QStringLiteral("upAndSelected"));
        QCOMPARE(radio->skin()->currentPicture(), MarkSelected);
        // Tapping the selected one again keeps it selected.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(20, 30));
        QVERIFY(radio->selected());
    }

    // Each skin is tried with plain siblings and with a QButtonGroup, since both ways of grouping
    // must leave one button selected.
    void selectingAnotherDeselectsAtOnce_data()
    {
        QTest::addColumn<QString>("skinClass");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("radiobutton, siblings") << "radiobutton" << false;
        QTest::newRow("groupradiobutton, siblings") << "groupradiobutton" << false;
        QTest::newRow("radiobutton, button group") << "radiobutton" << true;
        QTest::newRow("groupradiobutton, button group") << "groupradiobutton" << true;
    }
    void selectingAnotherDeselectsAtOnce()
    {
        QFETCH(QString, skinClass);
        QFETCH(bool, grouped);
        // A parent of their own keeps the two buttons apart from anything else in the window, so
        // each has the other as its one sibling.
        auto* row = new QWidget(m_window.get());
        row->setGeometry(0, 0, 640, 80);
        auto* first = new SkinRadioButton(skinClass, QStringLiteral("我的好友"), row);
        auto* second = new SkinRadioButton(skinClass, QStringLiteral("好友申请"), row);
        first->setGeometry(10, 10, 200, 60);
        second->setGeometry(220, 10, 200, 60);
        // Stays empty in the sibling rows. It doesn't own the buttons, so its end at the close of
        // the test leaves them to their parent.
        QButtonGroup group;
        if (grouped) {
            group.addButton(first);
            group.addButton(second);
        }
        row->show();
        // The first button is selected from code and the second by a click, so the click has to
        // undo a selection that no tap made.
        first->setSelected(true);
        QCOMPARE(first->skin()->currentState(), QStringLiteral("upAndSelected"));
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(second->selected());
        QVERIFY(!first->selected());
        // Read straight after the click without waiting, so the first button must have changed its
        // skin state within the handling of that click.
        QCOMPARE(first->skin()->currentState(), QStringLiteral("up"));
        QCOMPARE(second->skin()->currentState(), QStringLiteral("upAndSelected"));
        if (skinClass == QLatin1String("groupradiobutton")) {
            QCOMPARE(first->skin()->labelDisplay()->color(), 0xFFFFFFu);
            QCOMPARE(second->skin()->labelDisplay()->color(), 0xFFFF00u);
        } else {
            QCOMPARE(first->skin()->currentPicture(), Mark);
            QCOMPARE(second->skin()->currentPicture(), MarkSelected);
        }
        save(*row, skinClass + QStringLiteral("-row"));
    }

    // The expected sizes agree with 48 and 24 times the smaller of width / 640 and height / 960,
    // with the fraction dropped. For 768x1024 that is 1024 / 960 = 1.067, giving 51.2 and 25.6, so
    // 51 and 25. For 750x1334 the width decides: 1.172 gives 56 and 28.
    void sizesFollowScreen_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("tabFont");
        QTest::newRow("640x960") << 640 << 960 << 48 << 24;
        QTest::newRow("640x1136") << 640 << 1136 << 48 << 24;
        QTest::newRow("768x1024") << 768 << 1024 << 51 << 25;
        QTest::newRow("750x1334") << 750 << 1334 << 56 << 28;
    }
    void sizesFollowScreen()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, screenHeight);
        QFETCH(int, mark);
        QFETCH(int, tabFont);
        // Has to come before the buttons are made: the tab's font size is read below straight
        // after construction, without the tab ever being shown.
        useScreen(screenWidth, screenHeight);
        auto* radio = new SkinRadioButton(QStringLiteral("radiobutton"), QStringLiteral("男"), m_window.get());
        radio->setGeometry(0, 0, 300, 100);
        radio->show();
        // skin() has no markRect() in its general type. The unchecked cast holds as long as the
        // name radiobutton creates a RadioSkin; with another skin class it would be undefined
        // behaviour.
        auto* skin = static_cast<RadioSkin*>(radio->skin());
        QCOMPARE(skin->markRect().height(), mark);
        // The mark is centred in the row and the label starts 6 unscaled pixels after it.
        QCOMPARE(skin->markRect().center().y(), radio->rect().center().y());
        // QRect::right() is the last pixel inside the rectangle, so the + 1 gives the first one
        // after it. A mark on pixels 0 to 47 would put the label at 48 + Gap.
        QCOMPARE(skin->labelDisplay()->geometry().left(), skin->markRect().right() + 1 + RadioSkin::Gap);
        QCOMPARE(skin->labelDisplay()->textAlign(), QStringLiteral("start"));

        SkinRadioButton tab(QStringLiteral("groupradiobutton"), QStringLiteral("黑名单"));
        QCOMPARE(tab.skin()->labelDisplay()->fontSize(), tabFont);
    }

    void labelChangeDrawnAtOnce()
    {
        auto* radio = new SkinRadioButton(QStringLiteral("radiobutton"), QStringLiteral("男"), m_window.get());
        radio->setGeometry(0, 0, 300, 60);
        radio->show();
        // grab() renders the widget on the spot, so the two pictures can be compared without
        // waiting for a paint event. A label that stored the new text but drew the old one would
        // fail the last check.
        const QImage before = radio->grab().toImage();
        radio->setLabel(QStringLiteral("女"));
        QCOMPARE(radio->skin()->labelDisplay()->text(), QStringLiteral("女"));
        QVERIFY(radio->grab().toImage() != before);
    }

    void checkBoxShowsNoLabelAndStretchesItsPicture()
    {
        auto* box = new SkinCheckBox(QStringLiteral("jizhumima"), QStringLiteral("这段文字不显示"), m_window.get());
        // A twin without a label. Equal pictures of the two show that the text of the first is not
        // drawn.
        auto* bare = new SkinCheckBox(QStringLiteral("jizhumima"), QString(), m_window.get());
        box->setGeometry(10, 10, 246, 54);
        bare->setGeometry(10, 80, 246, 54);
        box->show();
        bare->show();
        // This skin has no label object, so code that handles skins in general must test
        // labelDisplay() for null.
        QVERIFY(!box->skin()->labelDisplay());
        QCOMPARE(box->grab().toImage(), bare->grab().toImage());
        // Stretched over the whole box: the tick square reaches the bottom half at twice the size.
        QCOMPARE(box->sizeHint(), QSize(123, 27));
        const QImage unticked = box->grab().toImage();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(box->selected());
        const QImage ticked = box->grab().toImage();
        QVERIFY(ticked != unticked);
        save(*box, QStringLiteral("jizhumima-stretched-ticked"));
        // A second tap clears a check box, unlike a radio button, which stays selected. The
        // picture must then equal the first one exactly, with no trace of the press left.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(!box->selected());
        QCOMPARE(box->grab().toImage(), unticked);
    }

    void disabledCheckBoxIgnoresTaps()
    {
        auto* box = new SkinCheckBox(QStringLiteral("shengliuliang"), QString(), m_window.get());
        box->setGeometry(10, 10, 123, 27);
        box->show();
        // The box starts unselected, so a click that got through would select it and fail the
        // check below.
        box->setEnabled(false);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!box->selected());
    }

private:
    std::unique_ptr<QWidget> m_window;
};

// Supplies main() with a QApplication, which these widgets need before the first one is created.
QTEST_MAIN(tst_SkinToggles)
#include "tst_SkinToggles.moc"
