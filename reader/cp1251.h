#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <array>
#include <optional>

// The Windows-1251 (Cyrillic) code page as a fixed 256-entry table, both ways.
// It decodes byte ranges in bulk and encodes single characters. It does not know about
// line ends, byte-order marks or other code pages: callers decide what the bytes are.
//
// Byte 0x98 has no character in Windows-1251 (iconv refuses it). It decodes to U+FFFD, so a
// reader sees a mark where the file holds a byte without meaning, instead of an invisible
// control character; U+FFFD in turn is not representable, so nothing encodes to 0x98.
namespace cp1251 {

constexpr char16_t Undefined = 0xFFFD;

extern const std::array<char16_t, 256> toUnicodeTable;

inline QChar toUnicode(uchar byte) { return QChar(toUnicodeTable[byte]); }

// The byte for c, or nothing when Windows-1251 has no such character.
std::optional<uchar> fromUnicode(QChar c);

// Decodes n bytes into n UTF-16 units at out; the hot loop of every Windows-1251 decode.
void decode(const uchar *in, qsizetype n, char16_t *out);

QString decode(QByteArrayView bytes);

// Like decode(), but into a buffer the caller keeps, so that decoding window after window
// reuses one allocation. The previous content is replaced entirely.
void decodeInto(QString &out, QByteArrayView bytes);

} // namespace cp1251
