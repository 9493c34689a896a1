// Any text written as RTF reads back as the very same text. The bytes become a text two ways:
// as UTF-8 with replacement characters, or as raw UTF-16 units, which also gives lone
// surrogates and every control character; the writer promises to keep whatever the text holds.
#include "fuzz_check.h"

#include "reader/rtf_reader.h"
#include "reader/rtf_writer.h"

#include <QString>

namespace {

QString textOf(const uint8_t *data, size_t size)
{
    if (size == 0)
        return {};
    const auto *rest = reinterpret_cast<const char *>(data + 1);
    const qsizetype restSize = qsizetype(size - 1);
    if (data[0] % 2 == 0)
        return QString::fromUtf8(rest, restSize);
    QString text(restSize / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(uchar(rest[2 * i]) | (uchar(rest[2 * i + 1]) << 8)));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = textOf(data, size);
    const QByteArray rtf = plainTextToRtf(text);
    for (const char byte : rtf)
        fuzzRequire(uchar(byte) < 0x80, "the RTF is 7-bit ASCII");
    fuzzRequire(rtfToPlainText(rtf) == text, "RTF written then read gives back the text");
    return 0;
}
