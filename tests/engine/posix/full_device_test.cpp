// A device that takes no byte: /dev/full.
#include <gtest/gtest.h>

#include <cerrno>

#include "engine/block_transfer.h"
#include "runtime/system/exceptions.h"
#include "tests/support/temp_dir.h"

namespace tarvilon {
namespace {

// On Linux ENOSPC is 28, so the message must carry the same number as the code. FAIL() is reached
// only when the transfer returns normally; an exception of another type is not caught here and
// fails the test too.
TEST(FullDeviceTest, AFullDeviceFailsTransferBlocksWithItsCode) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    test::WriteBytes(in, test::ToBytes("abc"));
    TBlockTransfer transfer;
    try {
        transfer.TransferBlocks(in, "/dev/full", 3, TCipherDirection::cdEncrypt);
        FAIL() << "the bytes cannot reach a full disk";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode(), ENOSPC);
        EXPECT_EQ(error.Message(), "I/O error 28");
    }
}

}  // namespace
}  // namespace tarvilon
