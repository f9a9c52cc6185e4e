#include "app/AppStyle.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>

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
    const int id = QFontDatabase::addApplicationFont(AppStyle::FontFile);
    QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty() && QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
        families << QStringLiteral("WenQuanYi Micro Hei");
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
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Rules that a control's own style sheet overrides.
        app->setStyleSheet(app->styleSheet() + styleSheet());
    }

    Skin::setScale([](double v) { return Size::GetHeight(v); });
    Skin::setLabelFactory([](QWidget* parent) -> TextLabel* { return new MyLabel(parent); });
    return !family.isEmpty();
}

QString AppStyle::fontFamily()
{
    return family;
}

QString AppStyle::styleSheet()
{
    // Fonts are per-kind defaults (see install), so a control's own setFont still wins.
    return QStringLiteral(
        "QLineEdit { background: transparent; color: #FFFFFF; min-width: 10px; padding-left: 0px; }\n"
        "QTextEdit, QPlainTextEdit { padding-left: 0px; }\n");
}
