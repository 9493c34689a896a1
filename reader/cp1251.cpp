/*
 * Converts between Windows-1251 bytes and UTF-16 with one 256-entry table built at compile time.
 * Decoding looks each byte up in that table, while encoding computes ASCII and the main Cyrillic
 * letters directly and searches a sorted reverse list, derived from the same table, for the rest.
 * Each byte becomes exactly one UTF-16 unit, so output lengths are known beforehand.
 */
#include "reader/cp1251.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace cp1251 {

namespace {

    constexpr std::array<char16_t, 64> upperSymbols = {
        0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
        0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
        0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
        Undefined, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
        0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
        0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
        0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
        0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
    };

    constexpr std::array<char16_t, 256> makeTable()
    {
        std::array<char16_t, 256> table {};
        for (int b = 0; b < 0x80; ++b)
            table[b] = char16_t(b);
        for (int b = 0x80; b < 0xC0; ++b)
            table[b] = upperSymbols[b - 0x80];
        // Capitals and small letters are contiguous in both encodings, so one offset serves all
        // 64: 0xE0 gives 0x0410 + 0x20 = 0x0430.
        for (int b = 0xC0; b < 0x100; ++b) // А..я in alphabetical order
            table[b] = char16_t(0x0410 + (b - 0xC0));
        return table;
    }

    struct Reverse {
        char16_t unicode;
        uchar byte;
    };

    // The characters of 0x80..0xBF sorted by code point, for a binary search when encoding.
    const std::array<Reverse, 63> &reverseSymbols()
    {
        // Built on the first call and then shared. The size 63 is the 64 symbols less the one
        // Undefined at 0x98, and must change with the table, as the filling loop does not check
        // it.
        static const std::array<Reverse, 63> reverse = [] {
            std::array<Reverse, 63> r {};
            int i = 0;
            for (int b = 0x80; b < 0xC0; ++b) {
                if (toUnicodeTable[b] != Undefined)
                    r[i++] = { toUnicodeTable[b], uchar(b) };
            }
            std::sort(r.begin(), r.end(), [](Reverse a, Reverse b) { return a.unicode < b.unicode; });
            return r;
        }();
        return reverse;
    }

} // namespace

// Constant-initialised, so it is ready before any other static initialiser runs.
extern const std::array<char16_t, 256> toUnicodeTable = makeTable();

// Gives nothing for a character the code page lacks. No character encodes to 0x98, because the
// reverse list leaves it out.
std::optional<uchar> fromUnicode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return uchar(u);
    if (u >= 0x0410 && u <= 0x044F)
        return uchar(0xC0 + (u - 0x0410));
    // Letters outside the contiguous run end up here: U+0401 is found as 0xA8.
    const auto &reverse = reverseSymbols();
    const auto it = std::lower_bound(
        reverse.begin(), reverse.end(), u, [](Reverse r, char16_t value) { return r.unicode < value; });
    if (it != reverse.end() && it->unicode == u)
        return it->byte;
    return std::nullopt;
}

// The caller provides room for n units at out.
void decode(const uchar *in, qsizetype n, char16_t *out)
{
    qsizetype i = 0;
    // Runs of plain ASCII (markup, digits, Latin text) widen without the table.
    while (i + 8 <= n) {
        quint64 word;
        // Copying avoids an unaligned read; the mask then tests the top bit of all eight bytes at
        // once, whatever the byte order.
        std::memcpy(&word, in + i, 8);
        if (word & 0x8080808080808080ULL) {
            for (int k = 0; k < 8; ++k)
                out[i + k] = toUnicodeTable[in[i + k]];
        } else {
            for (int k = 0; k < 8; ++k)
                out[i + k] = in[i + k];
        }
        i += 8;
    }
    for (; i < n; ++i)
        out[i] = toUnicodeTable[in[i]];
}

QString decode(QByteArrayView bytes)
{
    QString out;
    decodeInto(out, bytes);
    return out;
}

// Replaces what out held.
void decodeInto(QString &out, QByteArrayView bytes)
{
    out.resize(bytes.size());
    decode(reinterpret_cast<const uchar *>(bytes.data()), bytes.size(),
        reinterpret_cast<char16_t *>(out.data()));
}

} // namespace cp1251
