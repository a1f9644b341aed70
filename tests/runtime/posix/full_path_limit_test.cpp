// An output is replaced by its full path, which the system takes up to
// PATH_MAX bytes with its closing NUL: a full path of exactly PATH_MAX bytes
// is one too long, refused before anything is made; one byte less is not.
// A relative name counts the current folder's path and a slash before it.

#include <limits.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "runtime/system/full_path_limit.h"

namespace tarvilon::test {
namespace {

// A name whose full path is `length` bytes: absolute, or relative to the
// current folder. Its parts are short, as a file system's names must be.
std::string NameOfFullLength(std::size_t length, bool absolute) {
    const std::unique_ptr<char, decltype(&::free)> current(::getcwd(nullptr, 0), &::free);
    const std::size_t before = absolute ? 0 : std::string(current.get()).size() + 1;
    std::string name = absolute ? "/" : "";
    while (before + name.size() < length) name += (name.size() % 100 == 99) ? '/' : 'a';
    if (name.back() == '/') name.back() = 'a';
    return name;
}

TEST(FullPathLimitTest, AFullPathOfTheSystemsLimitIsRefusedAndOneByteShorterIsNot) {
    for (const bool absolute : {true, false}) {
        SCOPED_TRACE(absolute ? "an absolute name" : "a name relative to the current folder");
        const std::string longest = NameOfFullLength(PATH_MAX - 1, absolute),
                          over = NameOfFullLength(PATH_MAX, absolute);
        EXPECT_EQ(over.size(), longest.size() + 1);
        EXPECT_EQ(FullPathLimitExceeded(longest), std::nullopt);
        EXPECT_EQ(FullPathLimitExceeded(over), std::optional<std::size_t>(PATH_MAX - 1));
        EXPECT_EQ(FullPathLimitExceeded(over + "a"), std::optional<std::size_t>(PATH_MAX - 1));
    }
}

}  // namespace
}  // namespace tarvilon::test
