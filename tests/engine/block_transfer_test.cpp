/*
 * Runs whole file-to-file transfers against real files in a temporary folder and compares the
 * output byte for byte with what the cipher, the count and the padding byte 26 should give. Most
 * tests go through the fixture's helper, which writes the input, transfers, closes and reads the
 * output back. The failure tests drive the transfer object directly, because they look at the
 * files and the error in between. After each fixture test the number of open descriptors must be
 * what it was at the start.
 */
#include "engine/block_transfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/system/exceptions.h"
#include "tests/support/system_codes.h"
#include "tests/support/temp_dir.h"

namespace tarvilon::test {
namespace {

constexpr auto kEncrypt = TCipherDirection::cdEncrypt;
constexpr auto kDecrypt = TCipherDirection::cdDecrypt;

// Maps byte by byte and adds no padding, so it predicts a transfer only when the count equals the
// input's length and the input holds no byte 26.
Bytes Encrypted(const Bytes& plain) {
    Bytes out;
    for (unsigned char c : plain) out.push_back(EncryptChar(c));
    return out;
}

class BlockTransferTest : public testing::Test {
protected:
    // One whole transfer, as a command runs it; returns the output's bytes.
    Bytes Transfer(const Bytes& input, TCount count, TCipherDirection direction = kEncrypt) {
        WriteBytes(in_, input);
        TBlockTransfer transfer;
        transfer.TransferBlocks(in_, out_, count, direction);
        transfer.CloseTransfer();
        return ReadBytes(out_);
    }

    TempDir dir_;
    std::string in_ = dir_.File("in.txt");
    std::string out_ = dir_.File("out.txt");
    // Counted after dir_ is built and compared in TearDown, which runs before the members are
    // destroyed, so whatever dir_ itself holds open is in both counts.
    int descriptorsBefore_ = OpenDescriptorCount();
    void TearDown() override { EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore_); }
};

// For example 200 is 0xC8, read as signed 200 - 256 = -56; 300 keeps 300 - 256 = 44; INT32_MIN has
// eight zero low bits and gives 0.
TEST(ReduceCountTest, KeepsTheLowEightBitsAsASignedByte) {
    const struct {
        int typed;
        int count;
    } cases[] = {{5, 5},   {127, 127}, {128, -128}, {200, -56}, {255, -1},
                 {256, 0}, {300, 44},  {-200, 56},  {-1, -1},   {INT32_MIN, 0}};
    for (auto c : cases) EXPECT_EQ(ReduceCount(c.typed), c.count) << c.typed;
}

TEST_F(BlockTransferTest, AShortInputIsPaddedWithTwentySix) {
    const Bytes plain{0xE0, 0xE1};  // "аб"
    EXPECT_EQ(Transfer(plain, 3), (Bytes{EncryptChar(0xE0), EncryptChar(0xE1), 26}));
}

TEST_F(BlockTransferTest, ACountOfCharactersFillsTheBlockExactly) {
    Bytes plain;
    // Cycles through 0xE0 to 0xFF; 127 is the largest count a signed byte holds.
    for (int i = 0; i < 127; ++i) plain.push_back(static_cast<unsigned char>(0xE0 + i % 32));
    EXPECT_EQ(Transfer(plain, 127), Encrypted(plain));
}

TEST_F(BlockTransferTest, ByteTwentySixEndsTheInput) {
    const Bytes input{0xE0, 0xE1, 0xE2, 0xE3, 26, 0xE4, 0xE5, 0xE6};
    // Four characters precede the 26, so the other 8 - 4 = 4 positions are padding and the three
    // letters behind it never appear.
    const Bytes expected{EncryptChar(0xE0), EncryptChar(0xE1), EncryptChar(0xE2), EncryptChar(0xE3), 26, 26, 26, 26};
    EXPECT_EQ(Transfer(input, 8), expected);
}

TEST_F(BlockTransferTest, OnlyTheFirstCountCharactersOfALongerInputAreTransferred) {
    EXPECT_EQ(Transfer(ToBytes("abcdefgh, ij"), 5), ToBytes("abcde"));
    // Count 3 takes two spaces, each giving '9', and one comma, giving '8'.
    EXPECT_EQ(Transfer(ToBytes("  ,,.."), 3), (Bytes{'9', '9', '8'}));
}

TEST_F(BlockTransferTest, LineBreaksTakeTwoPositionsAndPassThrough) {
    EXPECT_EQ(Transfer(Bytes{0xE0, '\r', '\n', 0xE1}, 4), (Bytes{EncryptChar(0xE0), '\r', '\n', EncryptChar(0xE1)}));
}

TEST_F(BlockTransferTest, ACountBelowOneCreatesAnEmptyOutputWhateverTheInput) {
    for (TCount count : {TCount{0}, TCount{-5}, TCount{-128}}) {
        // Old content is put back before each run, so an empty result shows that the output was
        // replaced, not merely left empty by the run before.
        WriteBytes(out_, ToBytes("previous output"));
        EXPECT_EQ(Transfer({}, count), Bytes{}) << int(count);
        WriteBytes(out_, ToBytes("previous output"));
        EXPECT_EQ(Transfer(ToBytes("some text"), count), Bytes{}) << int(count);
    }
}

TEST_F(BlockTransferTest, AnInputWithNoDataGivesOnlyTwentySixEvenAfterAnotherTransfer) {
    // Leaves ten letters behind first; any of them showing up in the next results would mean data
    // carried over between transfers.
    Transfer(Bytes(10, 0xE0), 10);
    EXPECT_EQ(Transfer({}, 4), Bytes(4, 26));
    EXPECT_EQ(Transfer(Bytes{26, 0xE0}, 3), Bytes(3, 26));
}

TEST_F(BlockTransferTest, DecryptingAnEncryptionWithTheSameCountGivesThePlainTextAndItsPadding) {
    const Bytes plain{0xEF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2, '!'};  // "привет!"
    const Bytes cipher = Transfer(plain, 10, kEncrypt);
    WriteBytes(in_, cipher);
    Bytes expected = plain;
    // Seven characters and three 26s: decryption meets the first 26 as the end of its input and
    // pads the same three positions again.
    expected.resize(10, 26);
    EXPECT_EQ(Transfer(cipher, 10, kDecrypt), expected);
}

TEST_F(BlockTransferTest, AMissingInputCreatesNoOutput) {
    TBlockTransfer transfer;
    try {
        transfer.TransferBlocks(dir_.File("missing.txt"), out_, 5, kEncrypt);
        FAIL() << "a missing input must fail";
    } catch (const EInOutError& error) {
        EXPECT_EQ(CodeOf(error), FileNotFound());
        EXPECT_EQ(error.Message(), "File not found");
    }
    EXPECT_FALSE(Exists(out_));
}

TEST_F(BlockTransferTest, AFolderAsInputFailsAndLeavesTheOutputAlone) {
    WriteBytes(out_, ToBytes("old"));
    TBlockTransfer transfer;
    EXPECT_THROW(transfer.TransferBlocks(dir_.path(), out_, 5, kEncrypt), EInOutError);
    EXPECT_EQ(ReadBytes(out_), ToBytes("old"));
}

TEST_F(BlockTransferTest, CreatingTheOutputOverTheOpenInputFailsAndKeepsItsBytes) {
    const Bytes original = ToBytes("\xE0\xE1\xE2 text");
    WriteBytes(in_, original);
    TBlockTransfer transfer;
    try {
        transfer.TransferBlocks(in_, in_, 5, kEncrypt);
        FAIL() << "the input is still open for reading";
    } catch (const EInOutError& error) {
        EXPECT_EQ(CodeOf(error), SharingViolation());
        // Windows: "I/O error 32", the sharing violation.
        EXPECT_EQ(error.Message(), "I/O error " + std::to_string(SharingViolation().code));
    }
    EXPECT_EQ(ReadBytes(in_), original);
    // Nothing stayed open or locked: the next transfer over that file works.
    TBlockTransfer next;
    // The failed transfer object is still alive here, so its files must have been released when it
    // failed, not in its destructor.
    next.TransferBlocks(in_, out_, 3, kEncrypt);
    next.CloseTransfer();
}

TEST_F(BlockTransferTest, TheOutputIsCompleteOnDiskWhenTransferBlocksReturns) {
    WriteBytes(in_, ToBytes("\xE0\xE1\xE2"));
    WriteBytes(out_, ToBytes("previous"));
    TBlockTransfer transfer;
    transfer.TransferBlocks(in_, out_, 3, kEncrypt);
    EXPECT_EQ(ReadBytes(out_), (Bytes{'A', 'B', 'C'}));
    // Checked before CloseTransfer, which TearDown's own count could not tell apart from closing
    // there.
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore_) << "both files are closed";
    transfer.CloseTransfer();  // nothing left to do
    EXPECT_EQ(ReadBytes(out_), (Bytes{'A', 'B', 'C'}));
    // The listing also shows that no temporary file stays beside the output.
    EXPECT_EQ(FolderEntries(dir_.path()), (std::vector<std::string>{"in.txt", "out.txt"}));
}

}  // namespace
}  // namespace tarvilon::test
