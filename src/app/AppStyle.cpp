#include "app/AppStyle.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>

#include "app/Alert.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "skins/Skin.h"

namespace {

bool installed = false;
QString family;

// Debian's WenQuanYi Micro Hei covers every Chinese text of the screens in one regular face.
QString registerFont()
{
    // The face installed on the system serves as it is: registering its file once more would
    // only parse the 5 MB collection a second time at every start.
    const QString installed = QStringLiteral("WenQuanYi Micro Hei");
    if (QFontDatabase::hasFamily(installed))
        return installed;
    const int id = QFontDatabase::addApplicationFont(AppStyle::FontFile);
    QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    // The proportional face comes first in the collection; its mono sibling is not wanted.
    for (const QString& f : families) {
        if (!f.contains(QLatin1String("Mono")))
            return f;
    }
    return families.value(0);
}

} // namespace

const QString AppStyle::FontFile = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");

bool AppStyle::install(QWidget* applicationWindow)
{
    if (applicationWindow)
        Alert::setHost(applicationWindow);
    if (installed)
        return !family.isEmpty();
    installed = true;

    family = registerFont();
    if (!family.isEmpty())
        QFont::insertSubstitution(TextLabel::FontFamily, family);

    // Every control inherits the font unless it sets its own; the kinds of control the rules
    // name get it as their own default too, so a theme font for that kind cannot replace it.
    QFont font = QApplication::font();
    font.setFamily(TextLabel::FontFamily);
    font.setWeight(QFont::Normal);
    QApplication::setFont(font);
    for (const char* kind : {"QAbstractButton", "QTextEdit", "QPlainTextEdit", "QLineEdit", "QAbstractItemView"})
        QApplication::setFont(font, kind);
    // Text inputs show white text on whatever lies behind them. A palette per kind of control
    // rather than an application style sheet: such a sheet would put each of the ~1,200 widgets
    // under Qt's style-sheet style, a third of the start-up time and some 10 MB. A control's own
    // palette or style sheet still wins.
    QPalette input = QApplication::palette("QLineEdit");
    input.setColor(QPalette::Base, Qt::transparent);
    input.setColor(QPalette::Text, Qt::white);
    QApplication::setPalette(input, "QLineEdit");

    Skin::setScale([](double v) { return Size::GetHeight(v); });
    Skin::setLabelFactory([](QWidget* parent) -> TextLabel* { return new MyLabel(parent); });
    return !family.isEmpty();
}

QString AppStyle::fontFamily()
{
    return family;
}
