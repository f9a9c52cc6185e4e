/*
 * Puts process-wide state in place for tests: the design grid, the look and the current
 * configuration.
 */
#include "AppTestKit.h"

#include "app/AppConfig.h"
#include "app/AppStyle.h"
#include "app/Size.h"

namespace AppTestKit {

void usePhoneLook()
{
    Size::setClient(640, 960);
    AppStyle::install();
}

void useDataDir(const QString& dataDir)
{
    AppConfig config;
    config.dataDir = dataDir;
    AppConfig::setCurrent(config);
}

} // namespace AppTestKit
