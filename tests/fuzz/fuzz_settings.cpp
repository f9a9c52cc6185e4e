// The settings store read back from its file (which anything on the machine could have
// written), and the loose conversions of what it holds.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "FuzzInput.h"
#include "platform/Loose.h"
#include "platform/SharedObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    {
        QFile file(dir.filePath(QStringLiteral("userinfo.json")));
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    SharedObject store(QStringLiteral("userinfo"), dir.path());
    for (const char* key : {"Account", "ZiTi", "JZMM", "SLL", "JuJueYaoQing"}) {
        const QJsonValue value = store.value(QString::fromLatin1(key));
        Loose::asInt(value);
        Loose::asText(value);
        Loose::asBool(value);
    }
    Loose::asInt(fuzzText(data, size));
    return 0;
}
