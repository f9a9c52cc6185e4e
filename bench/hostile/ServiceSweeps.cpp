/*
 * Appends the channel sweep's families, then the web sweep's, to the caller's list.
 */
#include "ServiceSweeps.h"

#include "ChannelSweep.h"
#include "WebSweep.h"

namespace ServiceSweeps {

void addFamilies(std::vector<Family>& all)
{
    ChannelSweep::addFamilies(all);
    WebSweep::addFamilies(all);
}

} // namespace ServiceSweeps
