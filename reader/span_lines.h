#pragma once

#include "reader/hyphenation.h"

#include <QtGlobal>

#include <vector>

struct PaneFormat;

// One line of a span as a pane lays it out.
struct SpanLine {
    qsizetype start = 0; // in the text
    // Where the pane's text ends when this is the last line it shows, from the pane's top edge,
    // the top margin included. The next line may start above it (a face's negative leading).
    qreal bottom = 0;
    // Where the word that the line ends broken starts, in the text; -1 where the line ends no
    // word broken at a soft hyphen, or where that word is the line's only one.
    qsizetype brokenWordStart = -1;
};

// A span laid out line by line as a pane of a format lays it out, down to one line past the
// first that the pane cannot show in full (every line if the format has no height).
struct SpanLines {
    HyphenatedSpan span; // the span as the pane must show it: see layOutSpan()
    std::vector<SpanLine> lines;
};

// Lays `span` out with `format`'s layout engine and settings, paragraph by paragraph as a
// QTextDocument does, without one. With book typography no more than three lines in a row end
// in a hyphen: a line that would be the fourth ends before its broken word, which is kept whole,
// and the returned span has no soft hyphens in that word. `startsInsideWord`: the span continues
// a word of the page before, which may have ended in a run of such lines. A paragraph's last line
// is never the end of a word broken on the line before alone: that word is kept whole too.
// `endsParagraph`: the span's end is its last paragraph's end (not a cut inside it).
SpanLines layOutSpan(
    const PaneFormat &format, HyphenatedSpan span, bool startsInsideWord, bool endsParagraph);
