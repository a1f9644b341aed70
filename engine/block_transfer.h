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
//   failure while reading leaves an existing output untouched. Its bytes wait
//   in the stream's buffer and reach the file at CloseTransfer.
// - Each transfer object has its own block: no text of one transfer can reach
//   another's output.
// - A failure closes at once whatever was opened, then propagates.

#include <array>
#include <cstdint>
#include <string>

#include "engine/substitution_maps.h"
#include "runtime/os_calls.h"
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

    // Opens the input, reads the block, creates the output and writes the
    // block into its buffer. On return both files are still open.
    void TransferBlocks(const std::string& inputName, const std::string& outputName,
                        TCount count, TCipherDirection direction);

    // Closes both files; the output's bytes reach the disk here. Both are
    // closed even when one fails; the first failure is raised.
    void CloseTransfer();

private:
    TextFile input_;
    TextFile output_;
    std::array<unsigned char, 256> block_{};  // positions 1..255; 0 is unused
};

}  // namespace tarvilon
