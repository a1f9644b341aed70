#include "engine/fast_transform.h"

#include <cstdint>

// Highway compiles this file once per instruction set; foreach_target.h
// re-includes it with HWY_TARGET set to each of them in turn.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/fast_transform.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep
#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace tarvilon::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The vector code below hard-codes the layout of the pairing; these checks
// tie it to the maps, so a change to the pairing cannot leave it behind.
constexpr bool PairingHasTheLayoutTheVectorsAssume() {
    for (int i = 0; i < 26; ++i)
        if (kEncryptMap[0xE0 + i] != 'A' + i) return false;
    for (int i = 0; i < 6; ++i)
        if (kEncryptMap[0xFA + i] != '0' + i) return false;
    return kEncryptMap[0xB8] == '6' && kEncryptMap['.'] == '7' && kEncryptMap[','] == '8' &&
           kEncryptMap[' '] == '9';
}
static_assert(PairingHasTheLayoutTheVectorsAssume());

// Four single characters, told apart by their low nibble (space 0x20, comma
// 0x2C, full stop 0x2E, ё 0xB8). For each nibble: the byte that is replaced and
// its replacement. Nibbles of no single character hold a byte of another nibble,
// which therefore never matches.
alignas(16) constexpr std::uint8_t kSingleByNibble[16] = {
    0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x2E, 0x00};
alignas(16) constexpr std::uint8_t kSingleImageByNibble[16] = {
    '9', 0, 0, 0, 0, 0, 0, 0, '6', 0, 0, 0, '8', 0, '7', 0};
// Decryption of the digits '0'..'9', indexed by their low nibble.
alignas(16) constexpr std::uint8_t kDigitImage[16] = {
    0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF, 0xB8, '.', ',', ' ', 0, 0, 0, 0, 0, 0};

template <class D, class V>
HWY_INLINE V EncryptVector(D d, V v) {
    // а..я are 0xE0..0xFF: add 0x61 (mod 256) for а..щ -> A..Z, 0x36 for ъ..я -> 0..5.
    const auto isLetter = hn::Eq(hn::Max(v, hn::Set(d, 0xE0)), v);
    const auto isLast6 = hn::Eq(hn::Max(v, hn::Set(d, 0xFA)), v);
    const V shift = hn::IfThenElse(isLast6, hn::Set(d, 0x36), hn::Set(d, 0x61));
    V out = hn::IfThenElse(isLetter, hn::Add(v, shift), v);
    const V nibble = hn::And(v, hn::Set(d, 0x0F));
    const auto isSingle = hn::Eq(v, hn::TableLookupBytes(hn::LoadDup128(d, kSingleByNibble), nibble));
    return hn::IfThenElse(isSingle, hn::TableLookupBytes(hn::LoadDup128(d, kSingleImageByNibble), nibble),
                          out);
}

template <class D, class V>
HWY_INLINE V DecryptVector(D d, V v) {
    // Unsigned "x - low <= span" tests a range with one compare.
    const V fromA = hn::Sub(v, hn::Set(d, 'A'));
    const auto isLatin = hn::Eq(hn::Min(fromA, hn::Set(d, 25)), fromA);
    V out = hn::IfThenElse(isLatin, hn::Add(v, hn::Set(d, 0xE0 - 'A')), v);
    const V from0 = hn::Sub(v, hn::Set(d, '0'));
    const auto isDigit = hn::Eq(hn::Min(from0, hn::Set(d, 9)), from0);
    const V nibble = hn::And(v, hn::Set(d, 0x0F));
    return hn::IfThenElse(isDigit, hn::TableLookupBytes(hn::LoadDup128(d, kDigitImage), nibble), out);
}

template <bool kEncrypt>
HWY_INLINE void TransformWith(std::uint8_t* HWY_RESTRICT data, std::size_t size) {
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR  // one-lane vectors cannot hold the 16-entry tables
    const hn::ScalableTag<std::uint8_t> d;
    const std::size_t lanes = hn::Lanes(d);
    for (; i + 2 * lanes <= size; i += 2 * lanes) {
        auto a = hn::LoadU(d, data + i);
        auto b = hn::LoadU(d, data + i + lanes);
        a = kEncrypt ? EncryptVector(d, a) : DecryptVector(d, a);
        b = kEncrypt ? EncryptVector(d, b) : DecryptVector(d, b);
        hn::StoreU(a, d, data + i);
        hn::StoreU(b, d, data + i + lanes);
    }
#endif
    const CharMap& map = kEncrypt ? kEncryptMap : kDecryptMap;
    for (; i < size; ++i) data[i] = map[data[i]];
}

void TransformBuffer(std::uint8_t* data, std::size_t size, bool encrypt) {
    if (encrypt)
        TransformWith<true>(data, size);
    else
        TransformWith<false>(data, size);
}

const char* TargetName() { return hwy::TargetName(HWY_TARGET); }

}  // namespace tarvilon::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tarvilon {

HWY_EXPORT(TransformBuffer);
HWY_EXPORT(TargetName);

void FastTransform(std::span<unsigned char> buffer, TCipherDirection direction) {
    HWY_DYNAMIC_DISPATCH(TransformBuffer)(buffer.data(), buffer.size(),
                                          direction == TCipherDirection::cdEncrypt);
}

const char* FastTransformTarget() { return HWY_DYNAMIC_DISPATCH(TargetName)(); }

}  // namespace tarvilon
#endif  // HWY_ONCE
