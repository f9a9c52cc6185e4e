/*
 * Loads a short text over HTTP, compares it with the version passed in and, if they differ, asks
 * the user whether to open the update page in the browser.
 */
#include "login/VersionCheck.h"

#include <QPointer>

#include "app/Alert.h"
#include "app/AppConfig.h"
#include "app/GlobalObject.h"
#include "platform/Browser.h"
#include "platform/UrlLoader.h"

VersionCheck::VersionCheck(QObject* parent)
    : QObject(parent)
{
}

void VersionCheck::CheckVersion(const QString& version)
{
    // Kept because the reply comes later: both the comparison and the prompt read it then.
    m_version = version;
    auto* loader = new UrlLoader(this);
    connect(loader, &UrlLoader::complete, this, [this, loader] {
        // Deletion waits for the event loop, so the loader is still there for data() and while its
        // own signal runs.
        loader->deleteLater();
        CheckVersionBack(loader->data());
    });
    // A failed check says nothing: the screen works on without it.
    connect(loader, &UrlLoader::ioError, loader, &QObject::deleteLater);
    loader->load(QStringLiteral("http://") + AppConfig::current().downloadHost + QStringLiteral("/version.txt"));
}

void VersionCheck::CheckVersionBack(const QString& reply)
{
    // Exactly the same text, or the prompt: no trimming, no ordering of versions.
    if (reply == m_version)
        return;
    // If this object is gone before the prompt is answered, the guard reads null and the answer is
    // dropped.
    QPointer<VersionCheck> self(this);
    Alert::show(QStringLiteral("系统监测到您当前的客户端版本为(") + m_version + QStringLiteral(")，是否更新到最新版(")
                    + reply + QStringLiteral(")"),
                QStringLiteral("版本更新"), Alert::alertYesOrNo, nullptr,
                [self](const AlertEvent& event) { if (self) self->ViewNewVersion(event); }, true);
}

void VersionCheck::ViewNewVersion(const AlertEvent& event)
{
    if (event.type == Alert::YES)
        Browser::open(QStringLiteral("https://") + GlobalObject::WebHost() + QStringLiteral("/mobile/update.html"));
}
