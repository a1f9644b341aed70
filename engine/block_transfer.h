#pragma once
// Moves the first `count` characters of a text file through a substitution map
// into another file.
//
// The rules:
// - The block is positions 1 to count; an input shorter than the count (or one
//   with no data at all) is padded with 26, so the output always holds exactly
//   count characters. What follows the first count characters is not read.
// - A count of 0 or less reads nothing and creates the output empty.
// - The output is created only after the whole block has been read, so a
//   failure while reading leaves an existing output untouched. It is written
//   completely, synced to the disk and put in place of an existing output
//   before TransferBlocks returns: a caller that reports success afterwards
//   reports it for a file that is whole on disk. Any failure leaves an
//   existing output as it was.
// - Each transfer object has its own block: no text of one transfer can reach
//   another's output.
// - A failure closes at once whatever was opened, then propagates.

#include <array>
#include <cstdint>
#include <string>

#include "engine/substitution_maps.h"
#include "runtime/system/os_calls.h"
#include "runtime/text_file.h"

namespace tarvilon {

using TCount = std::int8_t;

// Keeps the low 8 bits of the typed integer as a two's-complement byte:
// 127 -> 127, 128 -> -128, 300 -> 44, -200 -> 56.
constexpr TCount ReduceCount(std::int32_t value) {
    return static_cast<TCount>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFFu));
}

class TBlockTransfer {
public:
    explicit TBlockTransfer(OsCalls& os = SystemOsCalls()) : input_(os), output_(os) {}

    // Opens the input, reads the block, creates the output while the input is
    // still open, closes the input, and writes and closes the output: the
    // whole save. On return both files are closed.
    void TransferBlocks(const std::string& inputName, const std::string& outputName, TCount count,
                        TCipherDirection direction);

    // Closes whatever the transfer still has open: after a TransferBlocks
    // that returned, nothing, so nothing can fail after a caller's success
    // message. It stays the commands' last step, where they let go of the
    // transfer's files. Both are closed even when one fails; the first
    // failure is raised.
    void CloseTransfer();

private:
    TextFile input_;
    TextFile output_;
    std::array<unsigned char, 256> block_{};  // positions 1..255; 0 is unused
};

}  // namespace tarvilon
