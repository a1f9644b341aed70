// Pins the pairing: the committed Windows-1251 text and its committed
// encipherment. A change to the pairing breaks every stored file, and this.

#include <gtest/gtest.h>

#include <string>

#include "engine/block_transfer.h"
#include "tests/support/temp_dir.h"

namespace tarvilon {
namespace {

const std::string kPlain = std::string(TARVILON_FIXTURES) + "/plain-1251.txt";
const std::string kCipher = std::string(TARVILON_FIXTURES) + "/plain-1251.enc";

TEST(GoldenTest, TheFixtureEnciphersToItsCommittedBytes) {
    const test::Bytes plain = test::ReadBytes(kPlain);
    // A longer fixture stops the test here, before its size is cast to TCount.
    ASSERT_LE(plain.size(), 127u);
    test::TempDir dir;
    const std::string out = dir.File("out.txt");
    TBlockTransfer transfer;
    transfer.TransferBlocks(kPlain, out, static_cast<TCount>(plain.size()), TCipherDirection::cdEncrypt);
    // The transfer is closed before the output is read back, so the comparison sees the finished
    // file.
    transfer.CloseTransfer();
    EXPECT_EQ(test::ReadBytes(out), test::ReadBytes(kCipher));
}

TEST(GoldenTest, EachCommittedCipherByteDeciphersToThePlainByteOrIsALatinCapitalOrDigitOfIt) {
    const test::Bytes plain = test::ReadBytes(kPlain);
    const test::Bytes cipher = test::ReadBytes(kCipher);
    // The loop indexes both files with one counter, so unequal lengths have to end the test first.
    ASSERT_EQ(plain.size(), cipher.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const unsigned char p = plain[i];
        // Latin capitals and digits pass through encipherment unchanged, yet decipher to source
        // letters: a plain 'A' is stored as 'A' and comes back as something else. Equality cannot
        // hold for them, so they are skipped.
        const bool plainIsTarget = (p >= 'A' && p <= 'Z') || (p >= '0' && p <= '9');
        if (!plainIsTarget) {
            EXPECT_EQ(DecryptChar(cipher[i]), p) << i;
        }
    }
}

}  // namespace
}  // namespace tarvilon
