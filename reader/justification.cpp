/*
 * Trims the spaces at both ends of the line, counts those left between the words and shares the
 * line's free width equally among them.
 */
#include "reader/justification.h"

WordGaps justifyLine(QStringView lineText, qreal naturalWidth, qreal lineWidth, qreal spaceWidth)
{
    WordGaps gaps;
    qsizetype from = 0;
    while (from < lineText.size() && lineText[from].isSpace())
        ++from;
    qsizetype to = lineText.size();
    while (to > from && lineText[to - 1].isSpace())
        --to;
    int spaces = 0;
    for (qsizetype i = from; i < to; ++i) {
        // A tab stops at its own place: stretching the text before it would move it.
        if (lineText[i] == QLatin1Char('\t'))
            return gaps;
        spaces += lineText[i].isSpace();
    }
    const qreal slack = lineWidth - naturalWidth;
    if (spaces == 0 || slack <= 0 || spaceWidth <= 0)
        return gaps;
    const qreal extra = slack / spaces;
    // With a space 4 pixels wide, 30 pixels of slack over 10 spaces make gaps of 7, within the
    // limit of 8; over 6 spaces they would be 9, so the line stays flush left.
    if (spaceWidth + extra > widestWordGap * spaceWidth)
        return gaps;
    gaps.from = from;
    gaps.to = to;
    gaps.extra = extra;
    return gaps;
}
