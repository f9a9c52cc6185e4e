#pragma once

#include "channels/TalkChannelClient.h"

class Timer;

// The guide channel client: one connection to the service's "/zhidaoserver", where players ask
// and guides answer. A guide's connection is kept alive with "alive" every 60 seconds; it
// never reconnects by itself.
class ZhiDaoServerClass : public TalkChannelClient {
    Q_OBJECT
public:
    static constexpr int AliveMs = 60000;

    explicit ZhiDaoServerClass(QObject* parent = nullptr);

    // The names the service may call; nothing else reaches this client.
    static QStringList serviceCalls();

    void Connect() override;
    bool keepingAlive() const;

    // Calls that the service makes.
    void onposting(const AmfValue& line);

protected:
    void statusChanged(const QString& word, const AmfValue& info) override;
    QString postResultText(int code) const override;
    void addOwnLine(const QString& user, const QString& text) override;

private:
    void dispatch(const QString& name, const AmfList& args);
    void OnActive();

    Timer* m_alivetimer;
};
