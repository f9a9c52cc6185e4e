#pragma once

#include <functional>

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

// The room server's commands and who handles them. The table names all of them in the order
// the server's names are compared (exactly, case-sensitively); each topic's handler class
// fills in the handlers of its own commands. A name outside the table is ignored, and so is a
// command whose handler has not been installed.
class RoomDispatcher {
public:
    struct Command {
        const char* name;
        const char* handler;
        bool takesData; // STARTERROR, JINGZHANGBEGIN and VOTEBEGIN are called without data
    };
    static const QList<Command>& commands();

    using Handler = std::function<void(const QJsonValue& data)>;
    // Installs the handler of one command.
    void setCommandHandler(const QString& command, Handler handler);
    // Installs a handler under its handler name, for every command that names it.
    void setHandler(const QString& handlerName, const Handler& handler);
    bool hasHandler(const QString& command) const { return m_handlers.contains(command); }

    enum class Outcome { Dispatched, Ignored, NotHandledYet, BadMessage };
    // Parses one message and calls its handler with `data` (or with nothing for the three
    // commands that take none).
    Outcome dispatch(const QByteArray& json, QString* command = nullptr) const;

private:
    QHash<QString, Handler> m_handlers;
};
