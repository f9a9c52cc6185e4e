#include "app/AppConfig.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

AppConfig& stored()
{
    static AppConfig config = [] {
        AppConfig c;
        c.filtstr = AppConfig::defaultForbiddenWords();
        return c;
    }();
    return config;
}

QSize parseSize(const QString& text, const QSize& fallback)
{
    const QStringList parts = text.toLower().split(QLatin1Char('x'));
    if (parts.size() != 2)
        return fallback;
    bool okW = false, okH = false;
    const int w = parts[0].trimmed().toInt(&okW);
    const int h = parts[1].trimmed().toInt(&okH);
    return okW && okH && w > 0 && h > 0 ? QSize(w, h) : fallback;
}

// Applies one named setting; false when the name is not a setting.
bool apply(AppConfig& c, const QString& name, const QString& value)
{
    if (name == QLatin1String("web-host"))
        c.webHost = value;
    else if (name == QLatin1String("download-host"))
        c.downloadHost = value;
    else if (name == QLatin1String("api-key"))
        c.apiKey = value;
    else if (name == QLatin1String("forbidden-words"))
        c.filtstr = value;
    else if (name == QLatin1String("extra-ca"))
        c.extraCaFile = value;
    else if (name == QLatin1String("kefu-contact"))
        c.kefuContact = value;
    else if (name == QLatin1String("kefu-chat-url"))
        c.kefuChatUrl = value;
    else if (name == QLatin1String("window-size"))
        c.windowSize = parseSize(value, c.windowSize);
    else if (name == QLatin1String("data-dir"))
        c.dataDir = value;
    else if (name == QLatin1String("loudspeaker-key"))
        c.loudspeakerKey = value;
    else if (name == QLatin1String("voice-key"))
        c.voiceKey = value;
    else
        return false;
    return true;
}

} // namespace

const AppConfig& AppConfig::current()
{
    return stored();
}

void AppConfig::setCurrent(const AppConfig& config)
{
    stored() = config;
}

QString AppConfig::defaultForbiddenWords()
{
    QFile file(QStringLiteral(":/config/filtstr.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

QString AppConfig::defaultConfigFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("quorvel.conf"));
}

AppConfig AppConfig::load(const QString& configFile, const QStringList& arguments, QStringList* errors)
{
    AppConfig c;
    c.filtstr = defaultForbiddenWords();
    if (!configFile.isEmpty() && QFile::exists(configFile)) {
        QSettings file(configFile, QSettings::IniFormat);
        for (const QString& key : file.allKeys()) {
            if (!apply(c, key, file.value(key).toString()) && errors)
                errors->append(QStringLiteral("unknown setting %1 in %2").arg(key, configFile));
        }
    }
    // Options come as --name=value or --name value.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString arg = arguments[i];
        if (!arg.startsWith(QLatin1String("--")))
            continue;
        QString name = arg.mid(2);
        QString value;
        const int eq = name.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        }
        if (!apply(c, name, value) && errors)
            errors->append(QStringLiteral("unknown option --%1").arg(name));
    }
    return c;
}
