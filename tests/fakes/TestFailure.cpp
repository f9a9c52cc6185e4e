/*
 * Records the failure through QTest::qFail, which returns to the caller.
 */
#include "TestFailure.h"

#include <QtTest/qtestcase.h>

namespace TestFailure {

void report(const CallerLine& caller, const char* why)
{
    QTest::qFail(why, caller.file, caller.line);
}

} // namespace TestFailure
