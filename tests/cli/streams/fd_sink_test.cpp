// Writing an output through its descriptor: every byte given is written, and
// a failure names the output as the user knows it.

#include "cli/streams/fd_stream.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "cli/report/cli_failure.h"
#include "fault_injecting_os_calls.h"
#include "runtime/replacing_file.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

// Made again, a write that takes nothing would be repeated for ever: it fails
// as a device that cannot write.
TEST(FdSinkTest, AWriteThatTakesNothingFailsAsAFailingDevice) {
    TempDir dir;
    FaultInjectingOsCalls os;
    ReplacingFile file(os, dir.File("out"));
    cli::FdSink sink(os, file.Descriptor(), "out");
    os.MakeWritesTakeNothing();
    const Bytes bytes = ToBytes("bytes");
    try {
        sink.Write(std::span(bytes));
        ADD_FAILURE() << "a write that took nothing passed";
    } catch (const cli::CliFailure& failure) {
        EXPECT_EQ(failure.Name(), "out");
        EXPECT_EQ((SystemCode{failure.ErrorCode(), failure.CodeKind()}), DeviceFailure());
    }
}

}  // namespace
}  // namespace tarvilon::test
