// The application's look: the embedded font behind "myFontFamily", the rules per kind of
// control, and the skins following the design grid with MyLabel as their label.
#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "SkinTestKit.h"
#include "app/AppStyle.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "skins/Skin.h"
#include "skins/SkinButton.h"

// The look and the client size are shared by the whole process, so a test that changes the size
// has to set it back for those that follow.
class tst_AppStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Size::setClient(640, 960);
        QVERIFY(AppStyle::install());
    }

    // QFontInfo names the font really used, while QFont::family() would just repeat the requested
    // alias.
    void fontFamilyResolvesToTheCjkFont()
    {
        QCOMPARE(AppStyle::fontFamily(), QStringLiteral("WenQuanYi Micro Hei"));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("myFontFamily"))).family(), QStringLiteral("WenQuanYi Micro Hei"));
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("WenQuanYi Micro Hei"));
    }

    void everyChineseTextHasGlyphs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("message box") << "系统提示是否确认取消";
        QTest::newRow("sign-in") << "记住密码省流量登录注册忘记密码";
        QTest::newRow("actions") << "杀人验人守护毒药解药投票占位继承警长枪毙情侣爱慕催眠支持主人诅咒";
        QTest::newRow("punctuation") << "，。！？：“”（）";
    }
    void everyChineseTextHasGlyphs()
    {
        QFETCH(QString, text);
        const QFontMetrics metrics(QFont(QStringLiteral("myFontFamily")));
        // inFont() takes one UTF-16 unit, which is enough because each of these characters fits in
        // one. The message names the character that has no glyph.
        for (const QChar c : text)
            QVERIFY2(metrics.inFont(c), qPrintable(QString(c)));
    }

    void textInputIsWhiteOnNothing()
    {
        QWidget back;
        SkinTestKit::fill(back, QColor(200, 0, 0));
        back.resize(300, 60);
        auto* input = new QLineEdit(&back);
        input->setGeometry(0, 0, 300, 60);
        input->setFrame(false);
        back.show();
        QVERIFY(QTest::qWaitForWindowExposed(&back));
        const QImage empty = back.grab().toImage();
        // The empty input must let the red behind it through unchanged.
        QCOMPARE(QColor(empty.pixel(150, 30)), QColor(200, 0, 0));
        input->setText(QStringLiteral("玩家账号"));
        const QImage typed = back.grab().toImage();
        int white = 0;
        for (int y = 0; y < typed.height(); ++y)
            for (int x = 0; x < typed.width(); ++x)
                white += qGray(typed.pixel(x, y)) > 200;
        QVERIFY(white > 20);
        // Never narrower than 10 pixels, however little room its row leaves.
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* squeezed = new QLineEdit(&row);
        layout->addWidget(squeezed);
        row.resize(0, 30);
        row.show();
        QVERIFY(squeezed->width() >= 10);
    }

    void rulesGiveWayToAControlsOwnSettings()
    {
        QTextEdit area;
        QCOMPARE(area.font().weight(), QFont::Normal);
        QCOMPARE(QFontInfo(area.font()).family(), QStringLiteral("WenQuanYi Micro Hei"));
        QFont bold = area.font();
        bold.setWeight(QFont::Bold);
        area.setFont(bold);
        // Polishing must not bring the default weight back over the one set on the control.
        area.ensurePolished();
        QCOMPARE(area.font().weight(), QFont::Bold);

        QPushButton button(QStringLiteral("确认"));
        button.ensurePolished();
        // family() gives the name asked for, so the alias shows here, not the font behind it.
        QCOMPARE(button.font().family(), QStringLiteral("myFontFamily"));
        QFont own(QStringLiteral("DejaVu Sans"));
        button.setFont(own);
        QCOMPARE(button.font().family(), QStringLiteral("DejaVu Sans"));
    }

    void skinsFollowTheGridAndUseMyLabel()
    {
        // The client size changes before the buttons are made, so their skins are measured on the
        // larger grid. The label's font size is compared with GetHeight(22) on that same grid.
        Size::setClient(750, 1334);
        SkinButton action(QStringLiteral("k_sharen"), QString());
        QCOMPARE(action.sizeHint(), QSize(117, 56));
        SkinButton button(QStringLiteral("MainButton"), QStringLiteral("确认"));
        QVERIFY(qobject_cast<MyLabel*>(button.skin()->labelDisplay()));
        QCOMPARE(button.skin()->labelDisplay()->fontSize(), Size::GetHeight(22));
        QCOMPARE(button.minimumSizeHint(), QSize(58, 41));
        // Later tests expect the 640×960 grid again.
        Size::setClient(640, 960);
    }

    // A second install() must succeed and leave the input palette equal to the one read before it,
    // so calling it again has no effect that adds up.
    void installingAgainChangesNothing()
    {
        const QPalette input = QApplication::palette("QLineEdit");
        QVERIFY(AppStyle::install());
        QCOMPARE(QApplication::palette("QLineEdit"), input);
        // The look comes from per-kind fonts and palettes: an application-wide style sheet would
        // put every widget under the slow style-sheet style.
        QVERIFY(qApp->styleSheet().isEmpty());
    }
};

QTEST_MAIN(tst_AppStyle)
#include "tst_AppStyle.moc"
