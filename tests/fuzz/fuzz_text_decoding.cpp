// A file's bytes become the book's text as loading does it: read in blocks, the encoding told from
// the bytes, the plain text kept as bytes with an index and decoded by windows. The windows must
// agree with decoding the whole file at once, and laid end to end give back the whole text.
#include "fuzz_check.h"

#include "reader/text_decoding.h"
#include "reader/text_file.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Blocks of a size the input chooses, so that they cut sequences and line ends anywhere.
    const qsizetype blockBytes = 1 + (size > 1 ? data[size - 2] : 0) * 29;
    qsizetype at = 0;
    const auto source = [&](char *into, qint64 max) {
        const qint64 n = std::min<qint64>(max, bytes.size() - at);
        std::memcpy(into, bytes.constData() + at, n);
        at += n;
        return n;
    };
    const BookText book = *BookText::read(bytes.size(), source, blockBytes);
    const TextEncoding encoding = detectEncoding(bytes);
    fuzzRequire(book.encoding() == encoding, "the book reads the bytes in the encoding detected");
    const QString whole = book.toString();
    fuzzRequire(whole.size() == book.length(), "the length counts the whole text");
    if (encoding == TextEncoding::Rtf)
        return 0;
    fuzzRequire(whole == decodeText(bytes, encoding), "the book's text is the file decoded whole");
    fuzzRequire(!whole.contains(QLatin1Char('\r')), "every line end is one \\n");

    // Windows of a size the input chooses, some of them cutting surrogate pairs.
    const qsizetype step = 1 + (size > 0 ? data[size - 1] : 0) * 37;
    QString joined;
    QString window;
    for (qsizetype from = 0; from < book.length(); from += step) {
        book.midInto(window, from, step);
        fuzzRequire(window.size() == std::min(step, book.length() - from), "a window holds what was asked");
        joined += window;
    }
    fuzzRequire(joined == whole, "windows laid end to end give the whole text");
    return 0;
}
