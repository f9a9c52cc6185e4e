#pragma once

#include <functional>

#include <QString>

#include "HostileCase.h"

// A web service's XML reply through one of its readers; the baseline is QXmlStreamReader
// reading the same text to its end.
class ReplyCase : public HostileCase {
public:
    using Build = std::function<QString(qsizetype bytes)>;
    using Read = std::function<void(const QString& reply)>;
    ReplyCase(Build build, Read read);

    qsizetype build(qsizetype bytes) override;
    void feed() override;
    bool bare() override;

private:
    Build m_build;
    Read m_read;
    QString m_reply;
};
