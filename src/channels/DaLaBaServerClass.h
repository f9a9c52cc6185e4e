#pragma once

#include <QObject>

// The loudspeaker channel client: one per program, held by GlobalObject. The first view connects
// it after sign-in and closes it at sign-out.
class DaLaBaServerClass : public QObject {
    Q_OBJECT
public:
    explicit DaLaBaServerClass(QObject* parent = nullptr);

    void Connect();
    void close();

    // The object the channel calls back (ReLogin, ShangXian): the first view.
    QObject* client = nullptr;
};
