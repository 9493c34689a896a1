/*
 * Tells how a text file's bytes are encoded and turns them into UTF-16 text. detectEncoding()
 * looks at the first bytes and, if they settle nothing, scans them all; decodeText() hands RTF to
 * rtfToPlainText(), and otherwise counts the units with decodedLength() and fills one window of
 * that size. Decoding steps by lead bytes without checking continuation bytes, so UTF-8 has to be
 * scanned, and repaired if invalid, before it is counted or decoded. Counting and decoding must
 * agree on what a unit is (CR LF one, a four-byte sequence two), so a change to one needs the same
 * change in the other.
 */
#include "reader/text_decoding.h"

#include "reader/cp1251.h"
#include "reader/rtf_reader.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

#ifndef __SSE2__
constexpr quint64 HighBits = 0x8080808080808080ULL;

inline quint64 load8(const uchar *p)
{
    // Copied rather than read through a cast pointer: p can have any alignment.
    quint64 word;
    std::memcpy(&word, p, 8);
    return word;
}
#endif

inline bool isContinuation(uchar c) { return (c & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence whose lead byte (>= 0x80) is at p, or 0 if there is none.
inline int sequenceLength(const uchar *p, const uchar *end)
{
    // The remaining length is tested before any later byte is read, so a sequence cut off by the
    // end counts as invalid. In the longer forms p[1] has its own range, narrower than a plain
    // continuation byte's after E0, ED, F0 and F4.
    const uchar c = p[0];
    if (c < 0xC2)
        return 0; // a continuation byte, or the lead of an overlong two-byte form
    if (c < 0xE0)
        return end - p >= 2 && isContinuation(p[1]) ? 2 : 0;
    if (c < 0xF0) {
        if (end - p < 3 || !isContinuation(p[2]))
            return 0;
        const uchar lo = c == 0xE0 ? 0xA0 : 0x80; // overlong
        const uchar hi = c == 0xED ? 0x9F : 0xBF; // surrogates
        return p[1] >= lo && p[1] <= hi ? 3 : 0;
    }
    if (c < 0xF5) {
        if (end - p < 4 || !isContinuation(p[2]) || !isContinuation(p[3]))
            return 0;
        const uchar lo = c == 0xF0 ? 0x90 : 0x80; // overlong
        const uchar hi = c == 0xF4 ? 0x8F : 0xBF; // past U+10FFFF
        return p[1] >= lo && p[1] <= hi ? 4 : 0;
    }
    return 0;
}

// Unsigned, because comparisons such as c < 0x80 would go wrong for high bytes where char is
// signed.
inline const uchar *begin(QByteArrayView bytes) { return reinterpret_cast<const uchar *>(bytes.data()); }

} // namespace

bool startsWithRtf(QByteArrayView bytes) { return bytes.startsWith("{\\rtf"); }

bool startsWithUtf8Bom(QByteArrayView bytes) { return bytes.startsWith("\xEF\xBB\xBF"); }

// Stops at the first invalid byte, so with valid false, multiByte speaks only of the bytes before
// it.
Utf8Scan scanUtf8(QByteArrayView bytes)
{
    Utf8Scan scan;
    const uchar *p = begin(bytes);
    const uchar *end = p + bytes.size();
    while (p < end) {
#ifdef __SSE2__
        // Sixteen bytes at a time while they hold only ASCII and two-byte sequences, the whole of
        // most Cyrillic text; anything else goes to the byte-wise check below, one sequence at a time.
        // The loop starts and stops between whole sequences.
        if (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const unsigned high = unsigned(_mm_movemask_epi8(v));
            if (!high) {
                p += 16;
                continue;
            }
            // Adding a byte to itself shifts it left by one, which brings bit 6, then bit 5, to
            // the top where movemask reads it. A high byte with bit 6 set is a lead, without it a
            // continuation; a lead with bit 5 set starts three bytes or more.
            const __m128i shifted1 = _mm_add_epi8(v, v);
            const unsigned bit6 = unsigned(_mm_movemask_epi8(shifted1));
            const unsigned bit5 = unsigned(_mm_movemask_epi8(_mm_add_epi8(shifted1, shifted1)));
            const unsigned leads = high & bit6;
            const unsigned continuations = high & ~bit6;
            const unsigned overlong = unsigned(_mm_movemask_epi8(_mm_or_si128(
                _mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xC0))), _mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xC1))))));
            if (!(leads & bit5) && !overlong) {
                // A lead in the last byte has its continuation in the next block: stop before it.
                const bool leadAtEnd = leads & 0x8000;
                // Each lead must be followed by exactly one continuation. Eight pairs give leads
                // 0x5555 and continuations 0xAAAA, which match. One ASCII byte and then pairs
                // gives leads 0xAAAA and continuations 0x5554: the last lead's bit is shifted out,
                // and p moves 15 so that the next block starts at that lead.
                if (continuations == ((leads << 1) & 0xFFFF)) {
                    scan.multiByte = scan.multiByte || leads;
                    p += leadAtEnd ? 15 : 16;
                    continue;
                }
            }
        }
#else
        if (end - p >= 16 && !((load8(p) | load8(p + 8)) & HighBits)) {
            p += 16;
            continue;
        }
#endif
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int length = sequenceLength(p, end);
        if (!length) {
            scan.valid = false;
            return scan;
        }
        scan.multiByte = true;
        p += length;
    }
    return scan;
}

// Steps back over at most three continuation bytes to the byte that should lead them, then
// compares what that lead needs with what is there. Bytes ending in E2 82 have two of three, so
// the prefix ends before E2; three continuation bytes complete even the longest sequence.
qsizetype utf8WholeSequencesPrefix(QByteArrayView bytes)
{
    const uchar *p = begin(bytes);
    qsizetype lead = bytes.size();
    int continuations = 0;
    while (lead > 0 && continuations < 3 && isContinuation(p[lead - 1])) {
        --lead;
        ++continuations;
    }
    // Empty input, or nothing but continuation bytes: there is no lead to wait for.
    if (lead == 0)
        return bytes.size();
    const uchar c = p[lead - 1];
    const int needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // A lead still short of its continuation bytes waits; anything else is whole, or invalid
    // whatever comes next, which the scan finds as it is.
    return continuations + 1 < needed ? lead - 1 : bytes.size();
}

TextEncoding detectEncoding(QByteArrayView bytes)
{
    if (startsWithRtf(bytes))
        return TextEncoding::Rtf;
    if (startsWithUtf8Bom(bytes))
        return TextEncoding::Utf8;
    // Plain ASCII is valid but has no multi-byte sequence, so it goes to Windows-1251, which reads
    // ASCII the same. One invalid sequence anywhere also rules UTF-8 out, unless a byte-order mark
    // has already decided.
    const Utf8Scan scan = scanUtf8(bytes);
    return scan.valid && scan.multiByte ? TextEncoding::Utf8 : TextEncoding::Windows1251;
}

QByteArray toValidUtf8(QByteArrayView bytes)
{
    static constexpr char replacement[] = "\xEF\xBF\xBD";
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 2);
    const uchar *p = begin(bytes);
    const uchar *end = p + bytes.size();
    while (p < end) {
        // After a bad byte the check resumes at the very next one, so E2 82 41 becomes two
        // replacement characters and "A".
        const int length = *p < 0x80 ? 1 : sequenceLength(p, end);
        if (length) {
            out.append(reinterpret_cast<const char *>(p), length);
            p += length;
        } else {
            out.append(replacement, 3);
            ++p;
        }
    }
    return out;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    QString text;
    switch (encoding) {
    case TextEncoding::Rtf: return rtfToPlainText(bytes);
    case TextEncoding::Windows1251:
        decodeTextWindow(bytes, encoding, 0, decodedLength(bytes, encoding), text);
        return text;
    case TextEncoding::Utf8: {
        if (startsWithUtf8Bom(bytes))
            bytes = bytes.sliced(3);
        // Declared outside the if because bytes may become a view of it, and it must live until
        // the decoding is done.
        QByteArray repaired;
        if (!scanUtf8(bytes).valid) {
            repaired = toValidUtf8(bytes);
            bytes = repaired;
        }
        decodeTextWindow(bytes, encoding, 0, decodedLength(bytes, encoding), text);
        return text;
    }
    }
    return text;
}

qsizetype decodedLength(QByteArrayView bytes, TextEncoding encoding)
{
    // Every byte is a unit, except the LF of CR LF and, in UTF-8, continuation bytes; a four-byte
    // lead stands for two units.
    Q_ASSERT(encoding != TextEncoding::Rtf);
    const bool utf8 = encoding == TextEncoding::Utf8;
    const uchar *p = begin(bytes);
    const qsizetype size = bytes.size();
    qsizetype units = size;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i topTwoBits = _mm_set1_epi8(char(0xC0));
    const __m128i continuationTag = _mm_set1_epi8(char(0x80));
    const __m128i topFourBits = _mm_set1_epi8(char(0xF0));
    const __m128i zero = _mm_setzero_si128();
    // The sum of differences from zero adds up the sixteen counters as two 64-bit halves, which
    // are then added together.
    const auto sum = [zero](__m128i counts) {
        const __m128i s = _mm_sad_epu8(counts, zero);
        return qsizetype(_mm_cvtsi128_si64(s) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(s, s)));
    };
    // Seventeen bytes, not sixteen: next is loaded one byte further on, so that a CR in a block's
    // last byte still sees its LF.
    while (i + 17 <= size) {
        // Per-byte counters; each gains at most one per block, so they are summed every 255 blocks.
        __m128i fewer = zero;
        __m128i more = zero;
        for (int block = 0; block < 255 && i + 17 <= size; ++block, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 1));
            // A matching comparison gives 0xFF, which is -1, so subtracting it adds one to that
            // byte's counter. A byte is never both a CR and a continuation, so fewer gains at most
            // one here or below.
            fewer = _mm_sub_epi8(fewer, _mm_and_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(next, lf)));
            if (utf8) {
                fewer = _mm_sub_epi8(fewer, _mm_cmpeq_epi8(_mm_and_si128(v, topTwoBits), continuationTag));
                more = _mm_sub_epi8(more, _mm_cmpeq_epi8(_mm_and_si128(v, topFourBits), topFourBits));
            }
        }
        units += sum(more) - sum(fewer);
    }
#endif
    // Takes the tail of up to sixteen bytes, or everything without SSE2. For "a", CR LF, D0 9F and
    // F0 9F 98 80, nine bytes lose one for the LF and four for continuations and gain one for F0:
    // five units.
    for (; i < size; ++i) {
        if (p[i] == '\r' && i + 1 < size && p[i + 1] == '\n')
            --units;
        if (utf8 && isContinuation(p[i]))
            --units;
        else if (utf8 && p[i] >= 0xF0)
            ++units;
    }
    return units;
}

void decodeTextWindow(QByteArrayView bytes, TextEncoding encoding, qsizetype skip, qsizetype n, QString &out)
{
    Q_ASSERT(encoding != TextEncoding::Rtf);
    const uchar *p = begin(bytes);
    const qsizetype size = bytes.size();
    qsizetype pos = 0;
    // Sized for the full window so that o can be written directly, and cut to what was produced at
    // the end. A negative n gives an empty string.
    out.resize(std::max<qsizetype>(n, 0));
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    qsizetype produced = 0;

    if (encoding == TextEncoding::Windows1251) {
        // One byte is one unit, except that CR LF is one; jump from CR to CR.
        while (skip > 0 && pos < size) {
            // A unit takes at least one byte, so a search over skip bytes cannot run past the
            // window's start.
            const qsizetype span = std::min(skip, size - pos);
            const void *cr = std::memchr(p + pos, '\r', span);
            if (!cr) {
                pos += span;
                skip -= span;
                continue;
            }
            const qsizetype run = static_cast<const uchar *>(cr) - (p + pos);
            pos += run + 1;
            skip -= run + 1;
            // The LF goes with its CR even when skip has just reached zero; otherwise the window
            // would open with a second break. Skipping 2 units of "a\r\nb" lands on "b".
            if (pos < size && p[pos] == '\n')
                ++pos;
        }
        while (produced < n && pos < size) {
            const qsizetype span = std::min(n - produced, size - pos);
            const void *cr = std::memchr(p + pos, '\r', span);
            const qsizetype run = cr ? static_cast<const uchar *>(cr) - (p + pos) : span;
            cp1251::decode(p + pos, run, o + produced);
            produced += run;
            pos += run;
            if (cr) {
                // Within the buffer: the CR was found inside span, so run is less than the units
                // still wanted.
                o[produced++] = u'\n';
                ++pos;
                if (pos < size && p[pos] == '\n')
                    ++pos;
            }
        }
        out.resize(produced);
        return;
    }

    // Set when the window starts at the low half of a pair. pos then stays on the four-byte lead,
    // because the whole sequence is needed to work out that half.
    bool startsInsidePair = false;
    while (skip > 0 && pos < size) {
        const uchar c = p[pos];
        if (c < 0x80) {
            pos += c == '\r' && pos + 1 < size && p[pos + 1] == '\n' ? 2 : 1;
            --skip;
        } else if (c < 0xE0) {
            pos += 2;
            --skip;
        } else if (c < 0xF0) {
            pos += 3;
            --skip;
        } else if (skip >= 2) {
            pos += 4;
            skip -= 2;
        } else {
            startsInsidePair = true;
            skip = 0;
        }
    }
    while (produced < n && pos < size) {
        const uchar c = p[pos];
        if (c < 0x80) {
            if (c == '\r') {
                o[produced++] = u'\n';
                pos += pos + 1 < size && p[pos + 1] == '\n' ? 2 : 1;
            } else {
                o[produced++] = c;
                ++pos;
            }
        } else if (c < 0xE0) {
            if (pos + 2 > size)
                break;
            // D0 9F gives 0x10 << 6 | 0x1F, which is U+041F.
            o[produced++] = char16_t(((c & 0x1F) << 6) | (p[pos + 1] & 0x3F));
            pos += 2;
        } else if (c < 0xF0) {
            if (pos + 3 > size)
                break;
            o[produced++] = char16_t(((c & 0x0F) << 12) | ((p[pos + 1] & 0x3F) << 6) | (p[pos + 2] & 0x3F));
            pos += 3;
        } else {
            if (pos + 4 > size)
                break;
            const char32_t cp = ((c & 0x07) << 18) | ((p[pos + 1] & 0x3F) << 12) | ((p[pos + 2] & 0x3F) << 6)
                | (p[pos + 3] & 0x3F);
            // U+1F600 is D83D DE00. A window with skip 0 and n 1 gets D83D, and the next, with
            // skip 1, gets DE00, so the two join up to the whole character.
            if (!startsInsidePair)
                o[produced++] = QChar::highSurrogate(cp);
            if (produced < n)
                o[produced++] = QChar::lowSurrogate(cp);
            startsInsidePair = false;
            pos += 4;
        }
    }
    // Shorter than n when the bytes run out first.
    out.resize(produced);
}
