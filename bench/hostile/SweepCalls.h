#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "HostileCallArguments.h"
#include "HostileInputs.h"

// Calls of any name that an RTMP service may make, in each hostile shape, as the sweep of every
// call a service accepts sends them: one call or many, in AMF0 command messages or in AMF3 ones.
namespace SweepCalls {

enum class Encoding { Amf0, Amf3 };
// One call in a shape of `HostileCallArguments`, or, with none, a flood: many small calls with
// the arguments the service sends in ordinary play.
using Shape = std::optional<HostileCallArguments::Shape>;

QString name(Encoding encoding);
QString name(const Shape& shape);
QList<Shape> shapes();

// `call` in `shape` to about `bytes` of AMF (every message within the client's 1 MiB), on a
// chunk stream that starts afresh.
HostileInputs::Call build(const QString& call, const Shape& shape, Encoding encoding, qsizetype bytes);
// One call with these arguments, as a service writes it.
HostileInputs::Call single(const QString& call, const AmfList& arguments, Encoding encoding, double transaction = 0);

} // namespace SweepCalls
