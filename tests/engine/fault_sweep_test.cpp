// Fails each OS call of a whole transfer in turn. The rule for every run: a
// failure that fired is reported (with its errno, and no success) and the
// previous output is kept byte for byte, with no temporary file beside it;
// only a failure after the rename that put the new output in place (syncing
// the folder, letting go of the old file) cannot take the success back, and
// then the new output is there. An interrupted call is repeated. No
// descriptor is left open.

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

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
using Names = std::vector<std::string>;

struct SweepCase {
    int errorCode;
    bool forGood;
    bool previousOutput;  // an output to replace, or a new one
    bool unnamedFiles;    // the file system keeps unnamed files (O_TMPFILE)
};

void PrintTo(const SweepCase& c, std::ostream* out) {
    *out << "errno " << c.errorCode << (c.forGood ? " for good" : " once")
         << (c.previousOutput ? ", replacing" : ", new") << (c.unnamedFiles ? "" : ", named temporary file");
}

class FaultSweepTest : public testing::TestWithParam<SweepCase> {};

TEST_P(FaultSweepTest, EveryFailedCallIsReportedAndKeepsThePreviousOutput) {
    const SweepCase& c = GetParam();
    const Bytes previous = ToBytes("previous output");
    const Bytes expected{'A', 'B', 'C', '9', 't'};
    int lastCall = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("failing call " + std::to_string(n));
        test::TempDir dir;
        const std::string in = dir.File("in.txt"), out = dir.File("out.txt");
        WriteBytes(in, ToBytes("\xE0\xE1\xE2 text"));
        if (c.previousOutput) WriteBytes(out, previous);

        test::FaultInjectingOsCalls os;
        if (!c.unnamedFiles) os.RefuseUnnamedFiles(1);
        os.FailAt(n, c.errorCode, c.forGood);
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
        EXPECT_TRUE(os.OpenDescriptors().empty());
        const bool firedAfterReplacing = os.Fired() && os.LastSuccessOf("rename") != 0 &&
                                         os.FiredAt() > os.LastSuccessOf("rename");
        if (!os.Fired() || c.errorCode == EINTR || firedAfterReplacing) {
            EXPECT_TRUE(succeeded) << "failed with errno " << reported;
            EXPECT_EQ(ReadBytes(out), expected);
        } else {
            EXPECT_FALSE(succeeded) << "a failure fired (call " << os.FiredAt() << ", "
                                    << os.CallLog()[os.FiredAt() - 1] << ") and was not reported";
            EXPECT_EQ(reported, c.errorCode);
            if (c.previousOutput)
                EXPECT_EQ(ReadBytes(out), previous);
            else
                EXPECT_FALSE(test::Exists(out));
        }
        Names left = test::FolderEntries(dir.path());
        // A disk that fails for good may refuse to remove a temporary name too.
        if (c.forGood && os.Fired() && !succeeded && os.CallsOf({"unlink"}).size() > 0)
            std::erase_if(left, [](const std::string& name) { return name.starts_with(".tarvilon-"); });
        EXPECT_EQ(left, succeeded || c.previousOutput ? (Names{"in.txt", "out.txt"}) : Names{"in.txt"});
        if (!os.Fired()) {
            lastCall = n;
            break;
        }
    }
    EXPECT_GT(lastCall, 10) << "the sweep must have covered the calls of a transfer";
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FaultSweepTest,
    testing::Values(SweepCase{ENOSPC, false, true, true}, SweepCase{EIO, false, true, true},
                    SweepCase{EIO, true, true, true}, SweepCase{EINTR, false, true, true},
                    SweepCase{ENOSPC, false, false, true}, SweepCase{EIO, false, true, false},
                    SweepCase{ENOSPC, false, false, false}, SweepCase{EINTR, false, true, false}),
    [](const testing::TestParamInfo<SweepCase>& info) {
        const SweepCase& c = info.param;
        std::string name = c.errorCode == ENOSPC ? "NoSpace" : c.errorCode == EIO ? "Io" : "Interrupt";
        return name + (c.forGood ? "ForGood" : "Once") + (c.previousOutput ? "Replacing" : "New") +
               (c.unnamedFiles ? "" : "Named");
    });

}  // namespace
}  // namespace tarvilon
