#include "login/RegAvailability.h"

#include <QObject>

#include "app/Global.h"
#include "app/GlobalObject.h"
#include "platform/UrlLoader.h"

const QString RegAvailability::Account = QStringLiteral("account");
const QString RegAvailability::Nick = QStringLiteral("nick");

QString RegAvailability::escape(const QString& text)
{
    static const QByteArray unreserved("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@*_+-./");
    QString out;
    out.reserve(text.size() * 3);
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit < 128 && unreserved.contains(static_cast<char>(unit)))
            out += ch;
        else if (unit < 256)
            out += QLatin1Char('%') + QString::number(unit, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            out += QStringLiteral("%u") + QString::number(unit, 16).rightJustified(4, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString RegAvailability::url(const QString& kind, const QString& name)
{
    return QStringLiteral("https://") + GlobalObject::WebHost() + QStringLiteral("/2015/checkreg.aspx?t=") + kind
        + QStringLiteral("&n=") + escape(name);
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
