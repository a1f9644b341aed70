// Where memory runs out, a run ends with "tarvilon-cli: not enough memory",
// exit 1, and loses nothing: an existing output keeps its bytes and no
// temporary file is left. Each allocation of a run is made to fail in turn,
// the first, then the second, and so on, and every one after it too, as
// when memory is gone, until a run makes none that fails.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/program/run_cli.h"
#include "runtime/system/os_calls.h"
#include "tests/cli/memory/failing_allocations.h"
#include "tests/cli/support/small_texts.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

struct MemoryCase {
    std::vector<std::string> options;
    std::string input;     // a fixture, repeated `times` times
    std::string expected;  // the fixture it becomes, as often
    int times;
    std::size_t length;  // of the expected bytes, for a count
};

// Once small, once past a few chunks, where the run takes threads: to read
// ahead and write behind, or to convert UTF-8 in turns.
const MemoryCase kCases[] = {
    {{"encrypt"}, kLetter1251, kLetterCipher, 1, 180},
    {{"encrypt"}, kLetter1251, kLetterCipher, 6000, 6000 * 180},
    {{"encrypt", "-n", "50"}, kLetter1251, kLetterCipher, 1, 50},
    {{"encrypt", "--utf8"}, kLetterUtf8, kLetterCipher, 1, 180},
    {{"encrypt", "--utf8"}, kLetterUtf8, kLetterCipher, 6000, 6000 * 180},
    {{"decrypt", "--utf8"}, kLetterCipher, kLetterUtf8, 1, 316},
};

Bytes Repeated(const std::string& path, int times) {
    const Bytes once = ReadBytes(path);
    Bytes bytes;
    for (int i = 0; i < times; ++i) bytes.insert(bytes.end(), once.begin(), once.end());
    return bytes;
}

std::string TextOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The run with allocations failing from the given one on; -1 when the
// failure escaped it.
int RunFailingFrom(std::size_t allocations, const std::vector<std::string>& args, cli::CliEnvironment& environment) {
    struct Stop {
        ~Stop() { StopFailingAllocations(); }
    };
    try {
        const Stop stop;
        FailAllocationsFrom(allocations);
        return cli::RunCli(args, environment);
    } catch (const std::exception& escaped) {
        ADD_FAILURE() << "escaped the run: " << escaped.what();
        return -1;
    }
}

TEST(OutOfMemoryTest, EveryAllocationThatFailsEndsTheRunInWordsAndKeepsTheOldOutput) {
    const Bytes previous = ToBytes("previous output");
    for (const MemoryCase& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.options) + " " + std::to_string(c.times) + " times");
        TempDir dir, spool, messages;
        WriteBytes(dir.File("in"), Repeated(c.input, c.times));
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"-o", dir.File("out"), dir.File("in")});
        Bytes expected = Repeated(c.expected, c.times);
        expected.resize(c.length);
        std::size_t failedRuns = 0;
        for (std::size_t allocations = 0;; ++allocations) {
            ASSERT_LT(allocations, 100'000u) << "a run that never completes";
            WriteBytes(dir.File("out"), previous);
            const int error = open(messages.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ASSERT_GE(error, 0);
            cli::CliEnvironment environment{SystemOsCalls(), -1, -1, error, false, spool.path()};
            const int exitCode = RunFailingFrom(allocations, args, environment);
            close(error);
            if (!AnAllocationFailed()) {
                EXPECT_EQ(exitCode, 0) << TextOf(messages.File("err"));
                EXPECT_TRUE(ReadBytes(dir.File("out")) == expected);
                break;
            }
            ++failedRuns;
            EXPECT_EQ(exitCode, 1) << "allocation " << allocations;
            EXPECT_EQ(TextOf(messages.File("err")), "tarvilon-cli: not enough memory\n")
                << "allocation " << allocations;
            EXPECT_TRUE(ReadBytes(dir.File("out")) == previous) << "allocation " << allocations;
            EXPECT_EQ(FolderEntries(dir.path()), (std::vector<std::string>{"in", "out"}))
                << "allocation " << allocations;
            EXPECT_EQ(FolderEntries(spool.path()), std::vector<std::string>{}) << "allocation " << allocations;
            if (HasFailure()) break;  // one allocation's failure tells; the next would say the same
        }
        EXPECT_GT(failedRuns, 0u);
    }
}

}  // namespace
}  // namespace tarvilon::test
