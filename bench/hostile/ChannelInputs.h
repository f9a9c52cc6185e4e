#pragma once

#include <QtGlobal>

#include "HostileInputs.h"

// What the loudspeaker service may send in floods rather than in one long value: many calls in
// one read, or in one aggregate message, and lists of many short entries.
namespace ChannelInputs {

// Short loudspeaker lines from many players, each an `onposting` call of its own, one after
// another on the wire, about `bytes` in all.
HostileInputs::Call postingBurst(qsizetype bytes);
// The same lines packed into aggregate messages (each at most what the client takes in one),
// so that one message of the chunk stream carries thousands of calls.
HostileInputs::Call postingAggregate(qsizetype bytes);
// Loudspeaker lines of 4,000 characters of words each, one call after another.
HostileInputs::Call longPostings(qsizetype bytes);
// One administrators' ban list of many distinct short entries, within the reader's budgets.
HostileInputs::Call fengListLines(qsizetype bytes);
// Room invitations from as many players, one call after another.
HostileInputs::Call invitations(qsizetype bytes);

} // namespace ChannelInputs
