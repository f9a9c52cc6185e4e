#pragma once

#include <functional>

#include <QString>

class QObject;

// The web site's page that tells whether an account name or a nickname is still free. It is a
// page, not a web-service method: no key, method name or time stamp goes with it.
class RegAvailability {
public:
    static const QString Account; // "account"
    static const QString Nick;    // "nick"

    // "https://" + web host + "/2015/checkreg.aspx?t=" + kind + "&n=" + the name through
    // Global::escape, as the page decodes its query.
    static QString url(const QString& kind, const QString& name);
    // Asks the page with a loader of its own (a child of `owner`) and hands the reply text to
    // `onReply` when it arrives. A failed request reports nothing.
    static void check(const QString& kind, const QString& name, QObject* owner,
                      std::function<void(const QString& reply)> onReply);
};
