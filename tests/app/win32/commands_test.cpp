// The window's commands where only Windows has a step a case needs: the new
// file is made marked to go at its close, and the mark taken off once it is
// complete; the old output, held open for writing until then, is let go of
// just before ReplaceFileW puts the new one in its place. Each case is
// listed, with why POSIX has none, in kCasesOfOneSystem
// (../commands_test.cpp), which shows it as skipped there.

#include <gtest/gtest.h>

#include <string>

#include "tests/app/commands_fixture.h"
#include "tests/support/system_codes.h"

namespace tarvilon::test {
namespace {

INSTANTIATE_TEST_SUITE_P(
    WindowsSteps, FailingStepTest,
    testing::Values(FailingStep{"KeepingTheNewFile", {nullptr, 0}, {"delete on close", 2}, DeviceFailure, nullptr},
                    FailingStep{"LettingGoOfTheOldOutput", {nullptr, 0}, {"close", 3}, DeviceFailure, nullptr}),
    [](const testing::TestParamInfo<FailingStep>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvilon::test
