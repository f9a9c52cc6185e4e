#pragma once

#include <QObject>

#include "platform/AmfValue.h"

class FakeRtmpServer;

// The loudspeaker service over a FakeRtmpServer: posts go to everyone connected to
// "dalabaserver", private messages and invitations to the sessions of the user they name,
// presence to everyone else. Every post and private message is accepted (result 0).
class FakeLoudspeakerService : public QObject {
    Q_OBJECT
public:
    explicit FakeLoudspeakerService(FakeRtmpServer* server);

private:
    QList<int> sessionsOf(int userId) const;
    QList<int> everyone() const;
    void onCall(int session, const QString& name, const AmfList& args);

    FakeRtmpServer* m_server;
};
