#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// Announces changes of a static class's observable fields, as a record's own signal does for
// an instance.
class PropertyChangeDispatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void propertyChange(const QString& name, const QVariant& oldValue, const QVariant& newValue);
};
