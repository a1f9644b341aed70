// Fails each OS call of a whole transfer in turn and checks that every run ends
// cleanly: either success, or the failure of exactly that call; no descriptor
// left open; and an existing output either untouched or, once cut, the loss
// reported rather than hidden.

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "engine/block_transfer.h"
#include "runtime/exceptions.h"
#include "tests/support/fault_injecting_os_calls.h"
#include "tests/support/temp_dir.h"

namespace tarvilon {
namespace {

using test::Bytes;
using test::ReadBytes;
using test::ToBytes;
using test::WriteBytes;

struct SweepCase {
    int errorCode;
    bool forGood;
};

void PrintTo(const SweepCase& c, std::ostream* out) {
    *out << "errno " << c.errorCode << (c.forGood ? " for good" : " once");
}

class FaultSweepTest : public testing::TestWithParam<SweepCase> {};

TEST_P(FaultSweepTest, EveryFailedCallEndsTheTransferCleanly) {
    const auto [errorCode, forGood] = GetParam();
    const Bytes previous = ToBytes("previous output");
    const Bytes expected{'A', 'B', 'C', '9', 't'};
    int lastCall = 0;
    for (int n = 1;; ++n) {
        test::TempDir dir;
        const std::string in = dir.File("in.txt"), out = dir.File("out.txt");
        WriteBytes(in, ToBytes("\xE0\xE1\xE2 text"));
        WriteBytes(out, previous);

        test::FaultInjectingOsCalls os;
        os.FailAt(n, errorCode, forGood);
        bool succeeded = false;
        int reported = 0;
        try {
            TBlockTransfer transfer(os);
            transfer.TransferBlocks(in, out, 5, TCipherDirection::cdEncrypt);
            transfer.CloseTransfer();
            succeeded = true;
        } catch (const EInOutError& error) {
            reported = error.ErrorCode();
        }
        SCOPED_TRACE("failing call " + std::to_string(n));
        EXPECT_TRUE(os.OpenDescriptors().empty());
        const Bytes output = ReadBytes(out);
        if (succeeded) {
            EXPECT_EQ(output, expected);
        } else {
            EXPECT_TRUE(os.Fired());
            EXPECT_EQ(reported, errorCode);
            EXPECT_TRUE(output == previous || output.empty() || output == expected);
        }
        if (errorCode == EINTR) {
            EXPECT_TRUE(succeeded) << "an interrupted call is repeated";
        }
        if (!os.Fired()) {
            lastCall = n;
            break;
        }
    }
    EXPECT_GT(lastCall, 5) << "the sweep must have covered the calls of a transfer";
}

INSTANTIATE_TEST_SUITE_P(Errors, FaultSweepTest,
                         testing::Values(SweepCase{ENOSPC, false}, SweepCase{EIO, false},
                                         SweepCase{EIO, true}, SweepCase{EINTR, false}),
                         [](const testing::TestParamInfo<SweepCase>& info) {
                             std::string name = info.param.errorCode == ENOSPC ? "NoSpace"
                                                : info.param.errorCode == EIO  ? "Io"
                                                                               : "Interrupt";
                             return name + (info.param.forGood ? "ForGood" : "Once");
                         });

}  // namespace
}  // namespace tarvilon
