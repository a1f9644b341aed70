// Windows: no look. A count from a pipe or a console reads it a byte at a
// time, each byte a ReadFile of its own, which takes nothing past it.
#include "cli/system/pipe_peek.h"

namespace tarvilon::cli {

struct PipePeek::State {};

PipePeek::PipePeek(OsCalls&, int, std::string) : state_(std::make_unique<State>()) {}

PipePeek::~PipePeek() = default;

std::optional<std::size_t> PipePeek::Look(std::span<unsigned char>) { return std::nullopt; }

}  // namespace tarvilon::cli
