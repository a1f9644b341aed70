/*
 * Checks the substitution behind the cipher over all 256 byte values, then on a sentence.
 * EncryptChar must map a 36-byte source alphabet one to one onto 36 targets and leave other bytes
 * alone, and DecryptChar must undo that. CipherMap must give the same answers as the two
 * functions. The last test records the cost of the pairing: targets already present in plain text
 * are lost.
 */
#include "engine/substitution_maps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tarvilon {
namespace {

// 32 letters from 0xE0 to 0xFF, 0xB8 and three punctuation marks make 36 bytes, as many as the 26
// capitals and 10 digits of InTarget.
bool InSource(int b) { return (b >= 0xE0 && b <= 0xFF) || b == 0xB8 || b == '.' || b == ',' || b == ' '; }
bool InTarget(int b) { return (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9'); }

TEST(SubstitutionMapsTest, EncryptionPairsTheSourceAlphabetOneToOneWithLatinCapitalsAndDigits) {
    std::set<int> images;
    for (int b = 0; b < 256; ++b) {
        const unsigned char c = static_cast<unsigned char>(b);
        if (InSource(b)) {
            EXPECT_TRUE(InTarget(EncryptChar(c))) << b;
            images.insert(EncryptChar(c));
            EXPECT_EQ(DecryptChar(EncryptChar(c)), c) << b;
        } else {
            EXPECT_EQ(EncryptChar(c), c) << "only the source alphabet changes: " << b;
        }
        // Asked of source bytes too, since it stands outside the branch above: 0xE0 is no target,
        // so deciphering it must give 0xE0 again.
        if (!InTarget(b)) {
            EXPECT_EQ(DecryptChar(c), c) << "only targets change back: " << b;
        }
    }
    // Two source bytes sharing an image would leave the set smaller. With 36 distinct images, all
    // inside a target set of 36, every target is used.
    EXPECT_EQ(images.size(), 36u);
}

TEST(SubstitutionMapsTest, TheSelectorGivesTheMapOfEachDirection) {
    for (int b = 0; b < 256; ++b) {
        const unsigned char c = static_cast<unsigned char>(b);
        EXPECT_EQ(CipherMap(TCipherDirection::cdEncrypt)[c], EncryptChar(c));
        EXPECT_EQ(CipherMap(TCipherDirection::cdDecrypt)[c], DecryptChar(c));
    }
}

TEST(SubstitutionMapsTest, CharactersOutsideBothAlphabetsPassThroughBothWays) {
    // Uppercase Russian (А, Я, Ё), lowercase Latin, CR, LF, 26, 0, '!'.
    for (int c : {0xC0, 0xDF, 0xA8, int{'a'}, int{'z'}, int{'\r'}, int{'\n'}, 26, 0, int{'!'}}) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_EQ(EncryptChar(byte), byte) << c;
        EXPECT_EQ(DecryptChar(byte), byte) << c;
    }
}

TEST(SubstitutionMapsTest, SmallYoIsEncipheredCapitalYoIsNot) {
    EXPECT_NE(EncryptChar(0xB8), 0xB8);
    EXPECT_EQ(EncryptChar(0xA8), 0xA8);
}

TEST(SubstitutionMapsTest, PlainTextOfTheSourceAlphabetComesBackUnchanged) {
    // "съешь же ещё, этих мягких булок." in Windows-1251.
    const std::string plain =
        "\xF1\xFA\xE5\xF8\xFC \xE6\xE5 \xE5\xF9\xB8, \xFD\xF2\xE8\xF5 \xEC\xFF\xE3\xEA\xE8\xF5 "
        "\xE1\xF3\xEB\xEE\xEA.";
    std::string there, back;
    for (unsigned char c : plain) there += static_cast<char>(EncryptChar(c));
    for (unsigned char c : there) back += static_cast<char>(DecryptChar(c));
    EXPECT_EQ(back, plain);
    for (unsigned char c : there) EXPECT_TRUE(InTarget(c)) << int(c);
}

TEST(SubstitutionMapsTest, LatinCapitalsAndDigitsInPlainTextDoNotSurviveARoundTrip) {
    for (unsigned char c : {'A', 'Z', '0', '9'}) {
        EXPECT_EQ(EncryptChar(c), c);
        // Every target is already the image of a source byte, so deciphering gives that source
        // byte and not the original.
        EXPECT_NE(DecryptChar(EncryptChar(c)), c);
    }
}

}  // namespace
}  // namespace tarvilon
