/*
 * Keeps a JSON object in memory and mirrors it to one file. The file is read once, on
 * construction; lookups then use m_values alone, and each change rewrites the whole file. The
 * default folder is shared by the whole process.
 */
#include "platform/SharedObject.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
QString& folderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

SharedObject::SharedObject(const QString& name, const QString& folder, QObject* parent)
    : QObject(parent)
{
    const QString dir = folder.isEmpty() ? defaultFolder() : folder;
    // Saving does not create folders, so the folder must exist first.
    QDir().mkpath(dir);
    m_path = QDir(dir).filePath(name + QStringLiteral(".json"));
    load();
}

void SharedObject::setDefaultFolder(const QString& folder)
{
    // Stores already open keep their path; only later ones see the change.
    folderOverride() = folder;
}

QString SharedObject::defaultFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QJsonValue SharedObject::value(const QString& key) const
{
    return m_values.contains(key) ? m_values.value(key) : QJsonValue(QJsonValue::Undefined);
}

bool SharedObject::contains(const QString& key) const
{
    return m_values.contains(key);
}

void SharedObject::setValue(const QString& key, const QJsonValue& value)
{
    // Undefined means absent, so storing it deletes the key.
    if (value.isUndefined()) {
        remove(key);
        return;
    }
    m_values.insert(key, value);
    save();
}

void SharedObject::remove(const QString& key)
{
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    save();
}

void SharedObject::load()
{
    QFile file(m_path);
    // A file that is missing or too large leaves the store empty, and the next save replaces it.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes)
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(MaxFileBytes));
    // A damaged file starts an empty store rather than stopping the program.
    if (doc.isObject())
        m_values = doc.object();
}

void SharedObject::save() const
{
    // The old file stays in place until commit, so an interrupted write does not damage it.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(m_values).toJson(QJsonDocument::Indented));
    file.commit();
}
