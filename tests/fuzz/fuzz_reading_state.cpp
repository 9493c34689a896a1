// A work's stored reading state is read from the catalogue, which another program may have
// written. A record is read whole or not at all, and what is read stays in range and survives
// being written back and read again.
#include "fuzz_check.h"

#include "reader/reading_state.h"

#include <QLocale>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString record = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto state = parseReadingState(record);
    if (!state)
        return 0;
    fuzzRequire(state->page >= 0, "the page is not negative");
    fuzzRequire(!state->fontName.isEmpty(), "the font has a name");
    fuzzRequire(state->fontSize >= readingstate::SmallestSize && state->fontSize <= readingstate::LargestSize,
        "the size is in range");
    fuzzRequire(state->paneColour <= readingstate::LargestColour
            && state->windowColour <= readingstate::LargestColour,
        "the colours are RGB values");

    // The size is written with four decimals at most, rounded from a binary double (99.49445 may
    // become 99.4944); everything else is kept exactly.
    for (const QLocale &locale : { QLocale::c(), QLocale(QLocale::Bulgarian) }) {
        const auto again = parseReadingState(composeReadingState(*state, locale));
        fuzzRequire(again.has_value(), "a record that was read is read again once written");
        fuzzRequire(again->page == state->page && again->fontName == state->fontName
                && again->paneColour == state->paneColour && again->windowColour == state->windowColour,
            "writing a record keeps the page, the font and the colours");
        fuzzRequire(std::abs(again->fontSize - state->fontSize) <= 0.00005 + 1e-9,
            "writing keeps the size to four decimals");
    }
    return 0;
}
