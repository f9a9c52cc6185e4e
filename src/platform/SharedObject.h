#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

// A named store of values that outlives the program, kept in the user's data folder. It keeps
// absent, null, Boolean, number and text apart: `value` of a key never written is Undefined.
class SharedObject : public QObject {
    Q_OBJECT
public:
    // A thousand times what the client stores: a larger file is not one it wrote, and is read as
    // a damaged one, before any of it is.
    static constexpr qint64 MaxFileBytes = 1024 * 1024;

    // Opens the store `name` in `folder` (the user's data folder when empty).
    explicit SharedObject(const QString& name, const QString& folder = QString(), QObject* parent = nullptr);

    QJsonValue value(const QString& key) const;
    bool contains(const QString& key) const;
    // Stores the value and writes the store through at once, so a crash loses nothing.
    void setValue(const QString& key, const QJsonValue& value);
    void remove(const QString& key);

    QString filePath() const { return m_path; }

    // Where stores live unless a folder is given: set by start-up (and by tests).
    static void setDefaultFolder(const QString& folder);
    static QString defaultFolder();

private:
    void load();
    void save() const;

    QString m_path;
    QJsonObject m_values;
};
