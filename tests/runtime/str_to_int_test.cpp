/*
 * Checks the conversion of text to a 32-bit integer in two ways. A table of chosen texts goes
 * through StrToInt, which returns the value or throws EConvertError with the text quoted in its
 * message. Random texts then go through TryStrToInt, whose optional result must equal that of a
 * separate reading of the grammar.
 */
#include "runtime/str_to_int.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "tests/runtime/integer_grammar.h"

namespace tarvilon {
namespace {

struct ConversionCase {
    const char* text;
    std::optional<std::int32_t> value;  // none: refused
};

// The quotes make leading and trailing blanks visible in a failure report.
void PrintTo(const ConversionCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class StrToIntTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(StrToIntTest, AcceptsExactlyTheGrammar) {
    const ConversionCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(StrToInt(c.text), *c.value);
        return;
    }
    try {
        StrToInt(c.text);
        // FAIL returns from the test, and an exception of another type is not caught here, so both
        // fail it.
        FAIL() << "accepted";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), std::string("'") + c.text + "' is not a valid integer value");
    }
}

// Decimal texts are held to the signed range, so 2147483648 is refused while -2147483648 passes.
// Hexadecimal ones are taken as 32-bit patterns: $FFFFFFFF is -1, and -$80000000 negates to itself
// and stays INT32_MIN.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToIntTest,
    testing::Values(
        ConversionCase{"25", 25}, ConversionCase{"0", 0}, ConversionCase{"007", 7}, ConversionCase{"   12", 12},
        ConversionCase{"+5", 5}, ConversionCase{"-5", -5}, ConversionCase{"  -0", 0},
        ConversionCase{"2147483647", INT32_MAX}, ConversionCase{"-2147483648", INT32_MIN},
        ConversionCase{"00000000002147483647", INT32_MAX}, ConversionCase{"2147483648", std::nullopt},
        ConversionCase{"-2147483649", std::nullopt}, ConversionCase{"99999999999", std::nullopt},
        ConversionCase{"$1F", 31}, ConversionCase{"x1f", 31}, ConversionCase{"X1F", 31}, ConversionCase{"0x1F", 31},
        ConversionCase{"0XaB", 171}, ConversionCase{"-$10", -16}, ConversionCase{" +x7F", 127},
        ConversionCase{"$7FFFFFFF", INT32_MAX}, ConversionCase{"$80000000", INT32_MIN}, ConversionCase{"$FFFFFFFF", -1},
        ConversionCase{"-$80000000", INT32_MIN}, ConversionCase{"$000000001", 1},  // leading zeros are not significant
        ConversionCase{"$100000000", std::nullopt},                                // nine significant digits
        ConversionCase{"12a", std::nullopt}, ConversionCase{"12 ", std::nullopt}, ConversionCase{"- 5", std::nullopt},
        ConversionCase{"+-5", std::nullopt}, ConversionCase{"\t5", std::nullopt}, ConversionCase{"   ", std::nullopt},
        ConversionCase{"", std::nullopt}, ConversionCase{"+", std::nullopt}, ConversionCase{"$", std::nullopt},
        ConversionCase{"0x", std::nullopt}, ConversionCase{"00x1", std::nullopt}, ConversionCase{"$ 1", std::nullopt},
        ConversionCase{"1e3", std::nullopt}, ConversionCase{"$1G", std::nullopt},
        ConversionCase{"\xD0\xB0", std::nullopt}));

// The converter and an independent reading of the grammar agree on many texts
// made of the characters that matter.
TEST(StrToIntGrammarTest, AgreesWithTheGrammarOnRandomTexts) {
    // Besides the valid characters it holds near misses: G lies just past the hexadecimal digits,
    // and a tab is not skipped as a blank is.
    const std::string alphabet = " +-$xX0123456789aAfFgG\t";
    // The fixed seed, and remainders in place of a library distribution, give the same texts on
    // every run and platform.
    std::mt19937 random(20261222);
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        // Lengths run from 0 to 12, enough for a sign, 0x and nine digits, as in -0x100000000,
        // which is one digit too many.
        const int length = static_cast<int>(random() % 13);
        for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
        ASSERT_EQ(TryStrToInt(text), test::ExpectedInteger(text)) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace tarvilon
