#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// The settings the client is configured with rather than taught by its servers. Read once at
// start-up from quorvel.conf in the user's config folder, then from the command line, which wins.
struct AppConfig {
    QString webHost = QStringLiteral("127.0.0.1:47443");
    QString downloadHost = QStringLiteral("127.0.0.1:47080");
    QString apiKey = QStringLiteral("Qv7demo0Key2026x");
    QString filtstr;  // the forbidden-word list, entries joined by ","
    QString extraCaFile;
    QString kefuContact = QStringLiteral("客服小Q");
    QString kefuChatUrl = QStringLiteral("http://127.0.0.1:47080/kefu.html");
    QSize windowSize = QSize(640, 960);
    // The keys the real-time services expect as the first connect argument.
    QString loudspeakerKey = QStringLiteral("yskucsgvjdf");
    QString voiceKey = QStringLiteral("xyqogwuwwbx");
    // Where the settings store lives; empty for the user's data folder.
    QString dataDir;

    // The configuration in force; start-up and tests set it before anything uses it.
    static const AppConfig& current();
    static void setCurrent(const AppConfig& config);

    // Defaults, then `configFile` (when it exists), then the options in `arguments`.
    // Unknown options are reported in `errors` and otherwise ignored.
    static AppConfig load(const QString& configFile, const QStringList& arguments, QStringList* errors = nullptr);
    static QString defaultConfigFile();
    static QString defaultForbiddenWords();
};
