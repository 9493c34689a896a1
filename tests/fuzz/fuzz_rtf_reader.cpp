// The RTF reader takes any bytes a work's file holds and must end in linear time with a text.
#include "fuzz_check.h"

#include "reader/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView rtf(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = rtfToPlainText(rtf);
    // Every character of the text comes from at least one byte of the document, except a
    // surrogate pair from one \uN escape of six bytes or more.
    fuzzRequire(text.size() <= rtf.size(), "the text is never longer than the document");
    return 0;
}
