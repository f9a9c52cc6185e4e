#pragma once

#include <QObject>
#include <QString>

struct AlertEvent;

// Fetches the version file from the download host and offers the update page when it names
// any other version than the running one.
class VersionCheck : public QObject {
    Q_OBJECT
public:
    explicit VersionCheck(QObject* parent);

    void CheckVersion(const QString& version);
    void CheckVersionBack(const QString& reply);
    void ViewNewVersion(const AlertEvent& event);

private:
    QString m_version;
};
