#include "app/AppConfig.h"

#include <utility>

#include <QDir>
#include <QFile>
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

// The settings of a quorvel.conf, each value the text that was written, in file order. The
// toolkit's INI reader would read "a,b" as a list (which comes out as no text at all) and would
// take quotes and backslashes as its own syntax, so the forbidden-word list and any contact with
// a comma were lost. Blank lines and lines starting with ";" or "#" are skipped; keys under a
// section other than [General] are named "section/key", which no setting is.
QList<std::pair<QString, QString>> readFile(const QString& path, QStringList* errors)
{
    QList<std::pair<QString, QString>> settings;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errors)
            errors->append(QStringLiteral("cannot read %1").arg(path));
        return settings;
    }
    QString section;
    int number = 0;
    for (QString line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        ++number;
        if (number == 1 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            if (section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                section.clear();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            if (errors)
                errors->append(QStringLiteral("line %1 of %2 is not name=value").arg(number).arg(path));
            continue;
        }
        const QString name = line.left(eq).trimmed();
        settings.append({section.isEmpty() ? name : section + QLatin1Char('/') + name, line.mid(eq + 1).trimmed()});
    }
    return settings;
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
        for (const auto& [key, value] : readFile(configFile, errors)) {
            if (!apply(c, key, value) && errors)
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
