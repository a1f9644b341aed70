#pragma once
// The substitution as three 16-entry byte tables, for vector code with a
// byte shuffle (x86 PSHUFB): a byte b becomes b + delta, where
//
//   class = rows[(b >> rowShift) & 15] & columns[b & 15]
//   delta = deltas[class]
//
// and a lookup whose index has its top bit set gives 0, as PSHUFB does. The
// AND of a row and a column entry picks the class of the byte (which of the
// ranges and single characters of the pairing it belongs to), the third
// table its distance to its partner; every other byte gets class 0 or a
// class with the top bit set, and delta 0. Three lookups and five cheap
// operations per vector, where compares for each range take about twice as
// many.
//
// Decryption's sources ('0'..'9', 'A'..'Z') are all below 0x80, so its
// column lookup takes the byte as it is: a byte from 0x80 up has its top bit
// set and gets column 0, hence delta 0; its rows are eight bytes wide
// (rowShift 3), which the pairing needs to fit in the tables. Encryption's
// sources include bytes from 0x80 up, so its column index is the low nibble.
//
// The tables were worked out by hand for this pairing; the static_assert
// below checks them against the maps for all 256 bytes, so they cannot drift
// from the file format.

#include "engine/substitution_maps.h"

namespace tarvilon {

struct NibbleLookupTables {
    int rowShift;            // 4 or 3
    bool columnByLowNibble;  // false: the column index is the byte itself
    unsigned char rows[16];
    unsigned char columns[16];
    unsigned char deltas[16];
};

// Encryption: class 1 is а..щ (row E and F0..F9, +0x61 to 'A'..'Z'), class 3
// ъ..я (FA..FF, +0x36 to '0'..'5'), class 8 ё (B8), classes 4, 2 and 6 the
// space, the comma and the full stop (row 2). Row 2 and row B carry the top
// bit, and so do the columns none of their characters uses, so that their
// AND kills the rest of those rows.
inline constexpr NibbleLookupTables kEncryptTables{
    4,
    true,
    {0, 0, 0x86, 0, 0, 0, 0, 0, 0, 0, 0, 0x88, 0, 0, 0x01, 0x03},
    {0x05, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x09, 0x81, 0x83, 0x83, 0x03, 0x83, 0x07, 0x83},
    {0, 0x61, 0x0C, 0x36, 0x19, 0, 0x09, 0, 0x7E, 0, 0, 0, 0, 0, 0, 0},
};

// Decryption, rows of eight bytes: row 6 is '0'..'7', row 7 '8'..'?', rows 8
// to 11 '@'..'_'. Class 1 ('H'..'W') and 2 ('A'..'G', 'X'..'Z') are +0x9F to
// а..щ; 4 is '0'..'5' (+0xCA to ъ..я), 8, 12, 6 and 10 are '6'..'9' (to ё,
// full stop, comma, space).
inline constexpr NibbleLookupTables kDecryptTables{
    3,
    false,
    {0, 0, 0, 0, 0, 0, 0x0C, 0x0E, 0x02, 0x01, 0x01, 0x02, 0, 0, 0, 0},
    {0x05, 0x07, 0x07, 0x07, 0x07, 0x07, 0x0B, 0x0F, 0x07, 0x0B, 0x0F, 0x01, 0x01, 0x01, 0x01, 0x01},
    {0, 0x9F, 0x9F, 0, 0xCA, 0, static_cast<unsigned char>(',' - '8'), 0, static_cast<unsigned char>(0xB8 - '6'), 0,
     static_cast<unsigned char>(' ' - '9'), 0, static_cast<unsigned char>('.' - '7'), 0, 0, 0},
};

inline constexpr const NibbleLookupTables& NibbleTables(TCipherDirection direction) {
    return direction == TCipherDirection::cdEncrypt ? kEncryptTables : kDecryptTables;
}

namespace nibble_detail {

// One PSHUFB lane.
constexpr unsigned char Lookup(const unsigned char (&table)[16], unsigned char index) {
    return (index & 0x80) ? 0 : table[index & 0x0F];
}

// What the vector code computes for one byte.
constexpr unsigned char Apply(const NibbleLookupTables& t, unsigned char b) {
    const auto row = static_cast<unsigned char>((b >> t.rowShift) & 0x0F);
    const auto column = t.columnByLowNibble ? static_cast<unsigned char>(b & 0x0F) : b;
    const unsigned char cls = Lookup(t.rows, row) & Lookup(t.columns, column);
    return static_cast<unsigned char>(b + Lookup(t.deltas, cls));
}

constexpr bool Reproduces(const NibbleLookupTables& t, const CharMap& map) {
    for (int b = 0; b < 256; ++b)
        if (Apply(t, static_cast<unsigned char>(b)) != map[b]) return false;
    return true;
}

}  // namespace nibble_detail

static_assert(nibble_detail::Reproduces(kEncryptTables, kEncryptMap), "the encryption tables must give the map");
static_assert(nibble_detail::Reproduces(kDecryptTables, kDecryptMap), "the decryption tables must give the map");

}  // namespace tarvilon
