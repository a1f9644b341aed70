// The vector path must give what the per-character maps give, for every byte
// value in every lane, on every instruction set this build holds and this
// processor runs, and for buffers of any length and alignment (the tail after
// the last whole vector is done apart).

#include "engine/fast_transform.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tarvilon {
namespace {

constexpr TCipherDirection kDirections[] = {TCipherDirection::cdEncrypt, TCipherDirection::cdDecrypt};

// Wider than the widest vector Highway uses (64 bytes), twice over, so that the
// two vectors of an unrolled step and the scalar tail are all exercised.
constexpr std::size_t kSpan = 2 * 64 + 37;

std::vector<unsigned char> Mapped(const std::vector<unsigned char>& bytes, TCipherDirection direction) {
    std::vector<unsigned char> out;
    for (unsigned char b : bytes) out.push_back(CipherMap(direction)[b]);
    return out;
}

class FastTransformTest : public testing::TestWithParam<std::int64_t> {
protected:
    void SetUp() override { hwy::SetSupportedTargetsForTest(GetParam()); }
    void TearDown() override { hwy::SetSupportedTargetsForTest(0); }
};

TEST_P(FastTransformTest, RunsOnTheChosenInstructionSet) {
    EXPECT_STREQ(FastTransformTarget(), hwy::TargetName(GetParam()));
}

TEST_P(FastTransformTest, AgreesWithTheMapsForEveryByteInEveryPosition) {
    // Shift s puts byte (p + s) mod 256 at position p, so over the 256 shifts
    // each position holds each byte value once.
    for (TCipherDirection direction : kDirections) {
        for (int shift = 0; shift < 256; ++shift) {
            std::vector<unsigned char> buffer(kSpan);
            for (std::size_t p = 0; p < kSpan; ++p) buffer[p] = static_cast<unsigned char>(p + shift);
            const std::vector<unsigned char> expected = Mapped(buffer, direction);
            FastTransform(buffer, direction);
            ASSERT_EQ(buffer, expected) << "shift " << shift << ", direction " << int(direction);
        }
    }
}

TEST_P(FastTransformTest, AgreesWithTheMapsForEveryLengthAndOffsetAndTouchesNothingOutside) {
    std::vector<unsigned char> pattern(4 * kSpan);
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<unsigned char>(i * 151 + 7);
    for (TCipherDirection direction : kDirections) {
        for (std::size_t offset = 0; offset < 64; offset += 7) {
            for (std::size_t length = 0; length <= 2 * kSpan; ++length) {
                std::vector<unsigned char> buffer = pattern;
                std::vector<unsigned char> expected = pattern;
                for (std::size_t i = offset; i < offset + length; ++i) expected[i] = CipherMap(direction)[expected[i]];
                FastTransform(std::span(buffer).subspan(offset, length), direction);
                ASSERT_EQ(buffer, expected) << "offset " << offset << ", length " << length;
            }
        }
    }
}

std::vector<std::int64_t> TargetsToTest() {
    hwy::SetSupportedTargetsForTest(0);
    return hwy::SupportedAndGeneratedTargets();
}

INSTANTIATE_TEST_SUITE_P(EveryInstructionSet, FastTransformTest, testing::ValuesIn(TargetsToTest()),
                         [](const testing::TestParamInfo<std::int64_t>& info) {
                             return std::string(hwy::TargetName(info.param));
                         });

}  // namespace
}  // namespace tarvilon
