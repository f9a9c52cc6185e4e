/*
 * Makes skins by class name from one table that is filled on first use and only read afterwards.
 * Each entry pairs a factory with the picture paths its skin draws, so creation, the name check
 * and the listings all answer from the same data. The picture skins differ only in the look their
 * factory holds, while radio buttons and tabs have classes of their own.
 */
#include "skins/SkinRegistry.h"

#include <functional>
#include <map>

#include "skins/PictureSkin.h"
#include "skins/RadioSkin.h"
#include "skins/TabSkin.h"

namespace {

using Factory = std::function<Skin*(QWidget*)>;

PictureLook mainButton(const QString& picture, const QString& pressed, const QString& labelAlign)
{
    PictureLook look;
    look.picture = picture;
    look.alternate = pressed;
    look.alternateStates = {QStringLiteral("down")};
    look.minimum = QSizeF(50, 35);
    look.label = true;
    look.labelAlign = labelAlign;
    return look;
}

// Takes the bare picture name, not the class name: "sharen" gives sharen.png and, while held down,
// sharen_hover.png.
PictureLook roleAction(const QString& name)
{
    const QString folder = QStringLiteral(":/images/2015/room/");
    PictureLook look;
    look.picture = folder + name + QStringLiteral(".png");
    look.alternate = folder + name + QStringLiteral("_hover.png");
    look.alternateStates = {QStringLiteral("down")};
    look.fit = PictureLook::Fit::Box;
    look.box = QSizeF(100, 48);
    return look;
}

PictureLook checkBox(const QString& name)
{
    const QString folder = QStringLiteral(":/images/2015/login/");
    PictureLook look;
    look.picture = folder + name + QStringLiteral("0.png");
    look.alternate = folder + name + QStringLiteral("1.png");
    // Both selected states are listed, so a ticked box keeps its "1" picture while it is pressed;
    // pressing an unticked one does not switch pictures.
    look.alternateStates = {QStringLiteral("downAndSelected"), QStringLiteral("upAndSelected")};
    look.states = Skin::ToggleStates;
    return look;
}

const QStringList& roleNames()
{
    // Nothing sorts this list later, and roleActionSkins() returns it in this order, so a new name
    // must go in at its alphabetical place.
    static const QStringList names = {
        QStringLiteral("aimu"),    QStringLiteral("chuimian"), QStringLiteral("duyao"),   QStringLiteral("jicheng"),
        QStringLiteral("jingzhang"), QStringLiteral("jiuyao"), QStringLiteral("qiangbi"), QStringLiteral("qinglv"),
        QStringLiteral("sharen"),  QStringLiteral("shouhu"),   QStringLiteral("toupiao"), QStringLiteral("yanren"),
        QStringLiteral("zhanwei"), QStringLiteral("zhichi"),   QStringLiteral("zhuren"),  QStringLiteral("zuzhou")};
    return names;
}

// The role-action skin class of a picture name: every one but the curse carries "k_".
QString roleClass(const QString& name)
{
    return name == QLatin1String("zuzhou") ? name : QStringLiteral("k_") + name;
}

struct Entry {
    // Runs on every create(); the pictures are stored beside it so that they can be listed without
    // building a skin.
    Factory make;
    QStringList pictures;
};

const std::map<QString, Entry>& table()
{
    static const std::map<QString, Entry> skins = [] {
        std::map<QString, Entry> t;
        // The factory copies name and look because it outlives this setup; t is borrowed only
        // while the table is filled. Adding a name twice would silently replace the earlier entry.
        auto addPictureSkin = [&t](const QString& name, const PictureLook& look) {
            t[name] = {[name, look](QWidget* parent) -> Skin* { return new PictureSkin(name, look, parent); },
                       {look.picture, look.alternate}};
        };
        // Qt resource paths are case-sensitive: these begin with ":/Images", the role and check
        // box ones with ":/images".
        addPictureSkin(QStringLiteral("MainButton"),
                       mainButton(QStringLiteral(":/Images/2016/anniu.png"),
                                  QStringLiteral(":/Images/2016/anniu_over.png"), QStringLiteral("center")));
        addPictureSkin(QStringLiteral("MainButton1"),
                       mainButton(QStringLiteral(":/Images/2016/anniu2.png"),
                                  QStringLiteral(":/Images/2016/anniu2_over.png"), QString()));
        for (const QString& name : roleNames())
            addPictureSkin(roleClass(name), roleAction(name));
        addPictureSkin(QStringLiteral("jizhumima"), checkBox(QStringLiteral("jizhumima")));
        addPictureSkin(QStringLiteral("shengliuliang"), checkBox(QStringLiteral("shengliuliang")));
        t[QStringLiteral("radiobutton")] = {[](QWidget* parent) -> Skin* { return new RadioSkin(parent); },
                                            {RadioSkin::Unselected, RadioSkin::Selected}};
        // A tab is drawn as text alone, so it adds nothing to pictures().
        t[QStringLiteral("groupradiobutton")] = {[](QWidget* parent) -> Skin* { return new TabSkin(parent); }, {}};
        return t;
    }();
    return skins;
}

} // namespace

Skin* SkinRegistry::create(const QString& skinClass, QWidget* parent)
{
    // The match is exact, including case and the "k_" prefix: "sharen" finds nothing and gives
    // nullptr, "k_sharen" gives a new skin.
    const auto it = table().find(skinClass);
    return it == table().end() ? nullptr : it->second.make(parent);
}

bool SkinRegistry::contains(const QString& skinClass)
{
    return table().count(skinClass) > 0;
}

QStringList SkinRegistry::names()
{
    QStringList names;
    for (const auto& [name, entry] : table())
        names << name;
    return names;
}

QStringList SkinRegistry::roleActionSkins()
{
    QStringList classes;
    for (const QString& name : roleNames())
        classes << roleClass(name);
    return classes;
}

QStringList SkinRegistry::pictures()
{
    QStringList pictures;
    for (const auto& [name, entry] : table())
        pictures << entry.pictures;
    return pictures;
}
