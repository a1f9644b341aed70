// The vector path must give what the per-character maps give, for every byte
// value in every lane, in every variant this build holds and this processor
// runs, and for buffers of any length and alignment (the tail after the last
// whole vector is done apart).

#include "engine/fast_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace tarvilon {

// A case's parameter shown by its name, as ctest's test names show it: by
// default GoogleTest prints its bytes, the function's address, which moves
// with every link and so renames the tests.
static void PrintTo(const FastTransformVariant& variant, std::ostream* out) { *out << variant.name; }

namespace {

constexpr TCipherDirection kDirections[] = {TCipherDirection::cdEncrypt, TCipherDirection::cdDecrypt};

// Several of the widest vectors (32 bytes) and a tail.
constexpr std::size_t kSpan = 4 * 32 + 13;

std::vector<unsigned char> Mapped(const std::vector<unsigned char>& bytes, TCipherDirection direction) {
    std::vector<unsigned char> out;
    for (unsigned char b : bytes) out.push_back(CipherMap(direction)[b]);
    return out;
}

class FastTransformTest : public testing::TestWithParam<FastTransformVariant> {
protected:
    void Transform(std::span<unsigned char> buffer, TCipherDirection direction) {
        GetParam().transform(buffer.data(), buffer.data(), buffer.size(), direction);
    }
};

// The choice for every processor, whichever this one is: the widest
// variant it runs; and on this one, the function FastTransform calls.
TEST(FastTransformChoiceTest, EachProcessorGetsTheWidestVariantItRuns) {
    const struct {
        ProcessorFeatures features;
        const char* chosen;
        std::vector<std::string> runnable;
    } cases[] = {
#if defined(__x86_64__)
        {{.ssse3 = false, .avx2 = false}, "scalar", {"scalar"}},
        {{.ssse3 = true, .avx2 = false}, "ssse3", {"scalar", "ssse3"}},
        {{.ssse3 = true, .avx2 = true}, "avx2", {"scalar", "ssse3", "avx2"}},
        {{.ssse3 = false, .avx2 = true}, "avx2", {"scalar", "avx2"}},
#else
        {{.ssse3 = true, .avx2 = true}, "scalar", {"scalar"}},  // no vector variant built
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ssse3 " << c.features.ssse3 << ", avx2 " << c.features.avx2);
        const std::vector<FastTransformVariant> runnable = FastTransformVariantsFor(c.features);
        std::vector<std::string> names;
        for (const FastTransformVariant& variant : runnable) names.push_back(variant.name);
        EXPECT_EQ(names, c.runnable);
        EXPECT_STREQ(ChooseFastTransform(runnable).name, c.chosen);
        // Each name its own work: no variant is another's under a new name.
        for (std::size_t i = 0; i < runnable.size(); ++i)
            for (std::size_t j = i + 1; j < runnable.size(); ++j)
                EXPECT_NE(runnable[i].transform, runnable[j].transform) << names[i] << " and " << names[j];
    }
    // This processor's: the same rule over what it has.
    const FastTransformVariant& used = FastTransformUsed();
    const std::vector<FastTransformVariant> here = FastTransformVariantsFor(ThisProcessorFeatures());
    EXPECT_STREQ(used.name, ChooseFastTransform(here).name);
    EXPECT_EQ(used.transform, ChooseFastTransform(here).transform);
    EXPECT_STREQ(FastTransformTarget(), used.name);
}

TEST(FastTransformChoiceTest, TheWidestVariantTheProcessorRunsIsUsed) {
    EXPECT_STREQ(FastTransformTarget(), FastTransformVariants().back().name);
#if defined(__x86_64__)
    EXPECT_STREQ(FastTransformTarget(), __builtin_cpu_supports("avx2")    ? "avx2"
                                        : __builtin_cpu_supports("ssse3") ? "ssse3"
                                                                          : "scalar");
#endif
    std::vector<unsigned char> buffer{0xE0, ' ', 'A'}, copy(3);
    FastTransform(buffer, copy, TCipherDirection::cdEncrypt);
    EXPECT_EQ(copy, (std::vector<unsigned char>{'A', '9', 'A'}));
}

TEST_P(FastTransformTest, AgreesWithTheMapsForEveryByteInEveryPosition) {
    // Shift s puts byte (p + s) mod 256 at position p, so over the 256 shifts
    // each position holds each byte value once.
    for (TCipherDirection direction : kDirections) {
        for (int shift = 0; shift < 256; ++shift) {
            std::vector<unsigned char> buffer(kSpan);
            for (std::size_t p = 0; p < kSpan; ++p) buffer[p] = static_cast<unsigned char>(p + shift);
            const std::vector<unsigned char> expected = Mapped(buffer, direction);
            Transform(buffer, direction);
            ASSERT_EQ(buffer, expected) << "shift " << shift << ", direction " << int(direction);
        }
    }
}

TEST_P(FastTransformTest, AgreesWithTheMapsForEveryLengthAndOffsetInPlaceOrCopyingAndTouchesNothingOutside) {
    std::vector<unsigned char> pattern(4 * kSpan);
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<unsigned char>(i * 151 + 7);
    for (TCipherDirection direction : kDirections) {
        for (std::size_t offset = 0; offset < 32; offset += 3) {
            for (std::size_t length = 0; length <= 2 * kSpan; ++length) {
                std::vector<unsigned char> buffer = pattern;
                std::vector<unsigned char> expected = pattern;
                for (std::size_t i = offset; i < offset + length; ++i) expected[i] = CipherMap(direction)[expected[i]];
                Transform(std::span(buffer).subspan(offset, length), direction);
                ASSERT_EQ(buffer, expected) << "in place, offset " << offset << ", length " << length;

                // From the pattern into another buffer, at another offset.
                std::vector<unsigned char> target(pattern.size(), 0x55), expectedTarget(pattern.size(), 0x55);
                std::copy_n(expected.begin() + static_cast<std::ptrdiff_t>(offset), length, expectedTarget.begin() + 1);
                GetParam().transform(pattern.data() + offset, target.data() + 1, length, direction);
                ASSERT_EQ(target, expectedTarget) << "copying, offset " << offset << ", length " << length;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryVariant, FastTransformTest, testing::ValuesIn(FastTransformVariants()),
                         [](const testing::TestParamInfo<FastTransformVariant>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tarvilon
