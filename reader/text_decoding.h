#pragma once

#include <QByteArrayView>
#include <QString>

// How the bytes of a text file are to be read.
enum class TextEncoding { Rtf, Utf8, Windows1251 };

// These functions tell a text file's encoding from its bytes and decode plain (non-RTF) text.
// Every line end becomes one paragraph break "\n", the separator of the reader's plain-text
// documents: CR LF and a lone CR become "\n", LF stays. They read no files and keep no state;
// BookText holds the bytes and an index, and calls the window functions to start anywhere.

bool startsWithRtf(QByteArrayView bytes);
bool startsWithUtf8Bom(QByteArrayView bytes);

struct Utf8Scan {
    bool valid = true; // strict UTF-8: no overlong forms, surrogates or values past U+10FFFF
    bool multiByte = false; // at least one sequence of two or more bytes
};
Utf8Scan scanUtf8(QByteArrayView bytes);

// The longest start of `bytes` that does not end inside a multi-byte sequence whose last bytes
// are still to come: where a scan of bytes that arrive in blocks stops until the next block.
qsizetype utf8WholeSequencesPrefix(QByteArrayView bytes);

// "{\rtf" at the start: RTF. A UTF-8 byte-order mark, or valid UTF-8 holding at least one
// multi-byte sequence: UTF-8. Anything else, the empty file included: Windows-1251.
TextEncoding detectEncoding(QByteArrayView bytes);

// The whole text of a file's bytes read in the given encoding; a UTF-8 byte-order mark is
// dropped. Invalid UTF-8 gets one U+FFFD for each byte that is not part of a valid sequence.
QString decodeText(QByteArrayView bytes, TextEncoding encoding);

// The bytes with every byte that is not part of a valid sequence replaced by U+FFFD.
QByteArray toValidUtf8(QByteArrayView bytes);

// The window functions below take Windows-1251 bytes, or valid UTF-8 without a byte-order
// mark, that begin and end between whole characters and not between the CR and LF of a pair.

// Number of UTF-16 units the bytes decode to (a character past U+FFFF counts two).
qsizetype decodedLength(QByteArrayView bytes, TextEncoding encoding);

// Decodes n units that start `skip` units into the bytes, replacing the content of out.
// A window may begin or end between the two halves of a surrogate pair; it then holds only
// the half inside it, so that consecutive windows always join up to the whole text.
void decodeTextWindow(QByteArrayView bytes, TextEncoding encoding, qsizetype skip, qsizetype n, QString &out);
