#pragma once

#include <vector>

#include "FamilyBench.h"

// The sweeps over every call the RTMP services may make (`ChannelSweep`) and every web-service
// reply the client reads (`WebSweep`): families generated from the services' own lists.
namespace ServiceSweeps {

void addFamilies(std::vector<Family>& all);

} // namespace ServiceSweeps
