#pragma once

#include <QString>

// Text that a message box shows whole on a small screen. A message box is as wide as its longest
// line that cannot be broken, and as tall as its lines: a long title would push its end, and the
// message's end, off the screen.

// The longest title a message names whole; longer ones are shortened to this.
constexpr qsizetype LongestTitleInMessage = 80;

// The text whole when it has at most `maxLength` characters; else its start and its end with "…"
// between them, `maxLength` characters in all, so that both the start and the end can be told.
// A letter made of two UTF-16 units is never cut in half.
QString shortenedInMiddle(const QString &text, qsizetype maxLength = LongestTitleInMessage);

// The longest run of characters without a space that a message box shows on one line: 40 of the
// widest letters take about half of a 1024-pixel screen.
constexpr qsizetype LongestUnbrokenRun = 40;

// The text with an invisible break opportunity (U+200B ZERO WIDTH SPACE) after every
// `maxRun` characters of a run without white space, so that a label can wrap it; nothing else
// changes, and a letter is never parted from its accents or split in two.
QString withBreakableRuns(const QString &text, qsizetype maxRun = LongestUnbrokenRun);
