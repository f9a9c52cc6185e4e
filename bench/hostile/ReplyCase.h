#pragma once

#include <functional>

#include <QStringList>

#include "HostileCase.h"

// A web service's XML replies through one of its readers, one after another; the baseline is
// QXmlStreamReader reading the same texts to their ends.
class ReplyCase : public HostileCase {
public:
    using Build = std::function<QString(qsizetype bytes)>;
    using Read = std::function<void(const QString& reply)>;
    ReplyCase(Build build, Read read);

    qsizetype build(qsizetype bytes) override;
    void feed() override;
    bool bare() override;

protected:
    // The replies built last.
    const QStringList& replies() const { return m_replies; }

private:
    Build m_build;
    Read m_read;
    QStringList m_replies;
};
