// libFuzzer target: the count conversion never crashes and accepts exactly the
// texts of its grammar, with the grammar's value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/str_to_int.h"
#include "tests/runtime/integer_grammar.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (tarvilon::TryStrToInt(text) != tarvilon::test::ExpectedInteger(text)) std::abort();
    return 0;
}
