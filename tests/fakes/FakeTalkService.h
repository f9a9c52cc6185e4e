#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QObject>
#include <QStringList>

#include "platform/AmfValue.h"

class FakeRtmpServer;

// The chat service ("chatserver": public and guild rooms) and the guide service
// ("zhidaoserver") over a FakeRtmpServer. Users are known by the key they connect with; a line
// goes to everyone in the same room as {user, text} (and `zdy` on the guide channel). Results,
// refusals and ban lists can be set; the server records every call.
class FakeTalkService : public QObject {
    Q_OBJECT
public:
    struct Member {
        QString nick;
        int zdy = 0;
        QString guild;  // empty: in no guild
    };

    explicit FakeTalkService(FakeRtmpServer* server);

    void addMember(const QString& userKey, const Member& member) { m_members.insert(userKey, member); }
    // Looks up keys that addMember did not name (the local backend's accounts).
    void setDirectory(std::function<std::optional<Member>(const QString& userKey)> directory)
    {
        m_directory = std::move(directory);
    }
    // The answer to every "Post" and "GHPost" of `app`; 0 (accepted and relayed) by default.
    void setPostResult(const QString& app, int code) { m_postResults.insert(app, code); }
    // Refuses the connects of `app` with this reason (a null value: no reason); clear with "".
    void setRefusal(const QString& app, const AmfValue& application) { m_refusals.insert(app, application); }
    void clearRefusal(const QString& app) { m_refusals.remove(app); }
    void setBanList(const QStringList& entries) { m_banList = entries; }

private:
    void install(const QString& app);
    Member memberOf(int session) const;
    AmfValue lineOf(const QString& app, int from, const AmfValue& post) const;

    FakeRtmpServer* m_server;
    QHash<QString, Member> m_members;
    std::function<std::optional<Member>(const QString&)> m_directory;
    QHash<QString, int> m_postResults;
    QHash<QString, AmfValue> m_refusals;
    QHash<int, int> m_rooms;  // session → 1 while in its guild room
    QStringList m_banList;
};
