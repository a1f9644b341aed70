#include "toolkit/messages.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarvilon::toolkit {
namespace {

struct TextCase {
    const char* failure;  // UTF-8
    const char* shown;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << '"' << c.failure << '"'; }

class ErrorBoxTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxTextTest, AddsAFullStopAfterACharacterAboveIt) {
    EXPECT_EQ(ErrorBoxText(GetParam().failure), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(LastCharacter, ErrorBoxTextTest,
                         testing::Values(TextCase{"File not found", "File not found."},  // a letter
                                         TextCase{"I/O error 32", "I/O error 32."},      // a digit
                                         TextCase{"'12a' is not a valid integer value",
                                                  "'12a' is not a valid integer value."},
                                         TextCase{"Готово!", "Готово!"},  // "!" lies below "."
                                         TextCase{"trailing space ", "trailing space "},
                                         TextCase{"two lines\n", "two lines\n"},  // control characters too
                                         TextCase{"already.", "already."},        // the full stop itself is not above
                                         TextCase{"a/", "a/."},                   // the first character above it
                                         TextCase{"a-", "a-"},                    // the last one below it
                                         TextCase{"ошибка", "ошибка."},           // Cyrillic: above 0x7F in 1251 too
                                         TextCase{"ввод»", "ввод»."},             // 1251 punctuation above 0x7F
                                         TextCase{"", ""}));

}  // namespace
}  // namespace tarvilon::toolkit
