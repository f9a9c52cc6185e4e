#pragma once

#include <QList>
#include <QString>

#include "platform/AmfValue.h"

// The arguments of calls that an RTMP service may make, for sweeping every call a client
// accepts (tests/channels and the hostile input bench): hostile shapes of any size, and the
// small arguments each call carries in ordinary play.
namespace HostileCallArguments {

enum class Shape {
    LongStrings,  // every argument a long text
    Records,      // every argument a big list of records
    Members,      // every argument a record of very many members
};

QList<Shape> shapes();
QString name(Shape shape);

// The arguments of one call in `shape`, about `bytes` of AMF in all: within the AMF reader's
// budgets of values at any size up to the client's 1 MiB message.
AmfList shaped(Shape shape, qsizetype bytes);
// What a service sends with `call` in ordinary play, the `n`-th time; a call of a name not
// known here gets a loudspeaker line, so a call added to a client's list is swept as it is.
AmfList ordinary(const QString& call, int n);

} // namespace HostileCallArguments
