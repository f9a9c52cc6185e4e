#pragma once

#include <vector>

#include "ChannelServiceCase.h"
#include "FamilyBench.h"

// The sweep of every call an RTMP service may make: for each service (loudspeaker, chat, guide,
// voice), each name on the list its client gives its connection and one name on no list, each
// hostile shape of `SweepCalls` in AMF0 and in AMF3 command messages, through the service's
// connection and client up to what shows it. Named `sweep.rtmp.<service>.<call>.<shape>.<amf>`;
// a call added to a service's list is swept with no line here.
namespace ChannelSweep {

// One family of the sweep: its name, the service and the call it sweeps, and its input.
struct Sweep {
    QString family;
    ServiceClients::Service service;
    QString call;
    RtmpServiceCase::Build build;
};

// Every family of the sweep, the families of a service's call one after another.
QList<Sweep> sweeps();
void addFamilies(std::vector<Family>& all);

} // namespace ChannelSweep
