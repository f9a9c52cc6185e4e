#include "TestFailure.h"

#include <QtTest/qtestcase.h>

namespace TestFailure {

void report(const std::source_location& caller, const char* why)
{
    QTest::qFail(why, caller.file_name(), int(caller.line()));
}

} // namespace TestFailure
