/*
 * Fits long text into a message box in two independent ways: cutting out the middle, or adding
 * invisible break points. Both ask joinsThePrevious() whether a place may be cut.
 */
#include "app/message_text.h"

#include <algorithm>

namespace {

constexpr QChar Ellipsis(0x2026);
constexpr QChar ZeroWidthSpace(0x200B);

// Whether a cut before position `i` would split a character: a surrogate pair or a letter and the
// marks that follow it.
bool joinsThePrevious(const QString &text, qsizetype i)
{
    if (i <= 0 || i >= text.size())
        return false;
    const QChar c = text.at(i);
    return c.isLowSurrogate() || c.category() == QChar::Mark_NonSpacing
        || c.category() == QChar::Mark_SpacingCombining || c.category() == QChar::Mark_Enclosing;
}

} // namespace

QString shortenedInMiddle(const QString &text, qsizetype maxLength)
{
    // A limit below 3 has no room for a character on each side of the ellipsis, so the text comes
    // back uncut.
    if (text.size() <= maxLength || maxLength < 3)
        return text;
    const qsizetype kept = maxLength - 1;
    // With a limit of 80, 79 units are kept: 40 at the start and 39 at the end.
    qsizetype headEnd = (kept + 1) / 2;
    qsizetype tailStart = text.size() - kept / 2;
    // Both cuts move outwards, so the result may come out shorter than the limit but not longer.
    while (joinsThePrevious(text, headEnd))
        --headEnd;
    while (joinsThePrevious(text, tailStart))
        ++tailStart;
    return text.left(headEnd) + Ellipsis + text.mid(tailStart);
}

QString withBreakableRuns(const QString &text, qsizetype maxRun)
{
    QString out;
    out.reserve(text.size() + text.size() / std::max<qsizetype>(maxRun, 1));
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace() || c == ZeroWidthSpace) {
            run = 0;
        } else if (run >= maxRun && !joinsThePrevious(text, i)) {
            out += ZeroWidthSpace;
            run = 0;
        }
        // Marks and low surrogates do not count towards the run. With maxRun 2, "abcde" gets
        // breaks after "ab" and "cd".
        if (!c.isSpace() && c != ZeroWidthSpace && !joinsThePrevious(text, i))
            ++run;
        out += c;
    }
    return out;
}
