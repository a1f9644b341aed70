// A count follows the window's rule. For every count the window accepts (1 to
// 127) the program's output is compared byte for byte with what the window's
// own engine writes for the same file; larger counts are streamed.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/block_transfer.h"
#include "tests/cli/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

Bytes WindowOutput(const std::string& input, int count, TCipherDirection direction, const std::string& out) {
    TBlockTransfer transfer;
    transfer.TransferBlocks(input, out, ReduceCount(count), direction);
    transfer.CloseTransfer();
    return ReadBytes(out);
}

struct Input {
    const char* name;
    Bytes bytes;
};

void PrintTo(const Input& input, std::ostream* out) { *out << input.name; }

std::vector<Input> Inputs() {
    Bytes everyByteBut26;  // 255 bytes, then a 26, then more that must not be read
    for (int b = 0; b < 256; ++b)
        if (b != 26) everyByteBut26.push_back(static_cast<unsigned char>(b));
    everyByteBut26.push_back(26);
    everyByteBut26.insert(everyByteBut26.end(), {0xE0, 'A', ' '});
    return {
        {"Empty", {}},
        {"TwentySixFirst", {26, 0xE0, 0xE1}},
        {"TwentySixFifth", {0xE0, 0xE1, 0xE2, 0xE3, 26, 0xE4, 0xE5}},
        {"Letter", ReadBytes(std::string(TARVILON_CLI_FIXTURES) + "/letter-1251.txt")},
        {"Cipher", ReadBytes(std::string(TARVILON_CLI_FIXTURES) + "/letter-1251.enc")},
        {"EveryByte", everyByteBut26},
    };
}

class CountRuleTest : public testing::TestWithParam<Input> {};

TEST_P(CountRuleTest, ForEachCountTheWindowAcceptsTheOutputIsWhatTheWindowWrites) {
    TempDir dir;
    const std::string in = dir.File("in"), window = dir.File("window");
    WriteBytes(in, GetParam().bytes);
    for (TCipherDirection direction : {TCipherDirection::cdEncrypt, TCipherDirection::cdDecrypt}) {
        const char* command = direction == TCipherDirection::cdEncrypt ? "encrypt" : "decrypt";
        for (int count = 1; count <= 127; ++count) {
            const Bytes expected = WindowOutput(in, count, direction, window);
            ASSERT_EQ(expected.size(), static_cast<std::size_t>(count));
            const ProgramResult run = RunCliProgram({command, "-n", std::to_string(count), in});
            ASSERT_EQ(run.exitCode, 0) << run.standardError;
            ASSERT_EQ(run.standardOutput, expected) << command << " -n " << count;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, CountRuleTest, testing::ValuesIn(Inputs()),
                         [](const testing::TestParamInfo<Input>& info) { return std::string(info.param.name); });

TEST(LargeCountTest, ALargeCountIsPaddedWithTwentySixPastTheChunkSize) {
    // The input ends inside the second MiB; the padding runs past the fourth.
    const std::size_t inputSize = (1u << 20) + 1000, count = (3u << 20) + 77;
    TempDir dir;
    Bytes input(inputSize, 0xE1);  // б
    WriteBytes(dir.File("in"), input);
    const ProgramResult run = RunCliProgram({"encrypt", "--count=" + std::to_string(count), dir.File("in")});
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    Bytes expected(inputSize, 'B');
    expected.resize(count, 26);
    EXPECT_TRUE(run.standardOutput == expected) << run.standardOutput.size() << " bytes";
}

TEST(LargeCountTest, ALargeCountStopsAtTheFirstTwentySixAndAShortCountAtItsEnd) {
    TempDir dir;
    Bytes input((2u << 20) + 5, 'Q');  // Q deciphers to р
    input[(1u << 20) + 3] = 26;
    WriteBytes(dir.File("in"), input);
    const std::size_t count = 5u << 20;
    const ProgramResult stopped = RunCliProgram({"decrypt", "-n", std::to_string(count), dir.File("in")});
    Bytes expected((1u << 20) + 3, 0xF0);
    expected.resize(count, 26);
    EXPECT_TRUE(stopped.standardOutput == expected) << stopped.standardOutput.size() << " bytes";

    const ProgramResult prefix = RunCliProgram({"decrypt", "-n", "1048577", dir.File("in")});
    EXPECT_TRUE(prefix.standardOutput == Bytes(1048577, 0xF0)) << prefix.standardOutput.size() << " bytes";
}

TEST(LargeCountTest, ACountLeavesASharedStandardInputJustAfterWhatItUsed) {
    // As `{ tarvilon-cli decrypt -n 3; cat; } < in`: the next command reads
    // on from the fourth byte, also from a file of many chunks. /dev/stdin
    // and /dev/fd/0 are that same standard input, not the file opened anew.
    TempDir dir;
    Bytes input((1u << 20) + 9, 'Q');  // Q deciphers to р
    input[3] = '!';
    WriteBytes(dir.File("in"), input);
    for (const std::vector<std::string>& inputName : {std::vector<std::string>{}, {"/dev/stdin"}, {"/dev/fd/0"}}) {
        SCOPED_TRACE(inputName.empty() ? "standard input" : inputName.front());
        ProgramIo io = InputFrom(dir.File("in"));
        io.launcher = {"sh", "-c", "\"$0\" \"$@\" && exec cat"};
        std::vector<std::string> args{"decrypt", "-n", "3"};
        args.insert(args.end(), inputName.begin(), inputName.end());
        const ProgramResult run = RunCliProgram(args, io);
        ASSERT_EQ(run.exitCode, 0) << run.standardError;
        Bytes expected = input;  // three р, then the rest as it is
        std::fill_n(expected.begin(), 3, 0xF0);
        EXPECT_TRUE(run.standardOutput == expected) << run.standardOutput.size() << " bytes";
    }
}

}  // namespace
}  // namespace tarvilon::test
