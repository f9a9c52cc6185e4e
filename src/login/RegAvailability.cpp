#include "login/RegAvailability.h"

#include <QObject>

#include "app/Global.h"
#include "app/GlobalObject.h"
#include "platform/UrlLoader.h"

const QString RegAvailability::Account = QStringLiteral("account");
const QString RegAvailability::Nick = QStringLiteral("nick");

QString RegAvailability::url(const QString& kind, const QString& name)
{
    return QStringLiteral("https://") + GlobalObject::WebHost() + QStringLiteral("/2015/checkreg.aspx?t=") + kind
        + QStringLiteral("&n=") + Global::escape(name);
}

void RegAvailability::check(const QString& kind, const QString& name, QObject* owner,
                            std::function<void(const QString& reply)> onReply)
{
    // The page lives on the web service's host: setting the service up first makes the loader
    // trust what the service is trusted with.
    Global::service_url();
    auto* loader = new UrlLoader(owner);
    QObject::connect(loader, &UrlLoader::complete, loader, [loader, onReply] {
        loader->deleteLater();
        if (onReply)
            onReply(loader->data());
    });
    QObject::connect(loader, &UrlLoader::ioError, loader, [loader] { loader->deleteLater(); });
    loader->load(url(kind, name));
}
