/*
 * Holds the two icon paths for the whole process, starting from the built-in pictures. Both
 * setters go through one helper, which stores a differing path and then announces it on the shared
 * dispatcher.
 */
#include "app/image.h"

#include "app/PropertyChangeDispatcher.h"

namespace {
QString& wenziValue()
{
    // Copied from the constant at the first call only, so that call must come after the constants
    // below are initialised.
    static QString value = image::image_wenzi;
    return value;
}

QString& maiValue()
{
    static QString value = image::image_mai;
    return value;
}

void assign(QString& field, const QString& value, const QString& name)
{
    if (field == value)
        return;
    // Kept for the signal, as `field` refers to the stored value itself.
    const QString old = field;
    field = value;
    emit image::staticEventDispatcher()->propertyChange(name, old, value);
}
} // namespace

const QString image::image_wenzi = QStringLiteral(":/images/2015/hall/wenzi.png");
const QString image::image_mai = QStringLiteral(":/images/2015/hall/mai.png");

QString image::wenzi()
{
    return wenziValue();
}

void image::setWenzi(const QString& picture)
{
    assign(wenziValue(), picture, QStringLiteral("wenzi"));
}

QString image::mai()
{
    return maiValue();
}

void image::setMai(const QString& picture)
{
    assign(maiValue(), picture, QStringLiteral("mai"));
}

PropertyChangeDispatcher* image::staticEventDispatcher()
{
    // Lives for the whole run, like the class it speaks for.
    static PropertyChangeDispatcher dispatcher;
    return &dispatcher;
}
