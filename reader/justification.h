#pragma once

#include <QStringView>
#include <QtGlobal>

// How a justified line is set: which of its spaces stretch and by how much, so that its last
// letter (or hyphen) reaches the right edge. Only the spaces between its words stretch: spaces
// that open the line (a paragraph's indent made of spaces) keep their width, and spaces that end
// it take no room anyway. A line that would need a word gap wider than widestWordGap times the
// face's space is set flush left instead, as is a line with no gap to stretch or with a tab.
// It does not choose which lines are justified (a paragraph's last one is not): the pane does.

// The widest a word gap may grow on a justified line, as a multiple of the face's space.
constexpr qreal widestWordGap = 2.0;

struct WordGaps {
    // The stretching spaces are those in [from, to) of the line's text.
    qsizetype from = 0;
    qsizetype to = 0;
    qreal extra = 0; // pixels added to each of them; 0 for a line set flush left

    bool isJustified() const { return extra > 0; }
    // The widest gap of the line as a multiple of a space of `spaceWidth`.
    qreal stretch(qreal spaceWidth) const { return spaceWidth > 0 ? (spaceWidth + extra) / spaceWidth : 1; }
};

// `lineText`: the line's characters, spaces at its ends included; `naturalWidth`: its width set
// flush left, without the spaces at its end; `lineWidth`: the width it would fill.
WordGaps justifyLine(QStringView lineText, qreal naturalWidth, qreal lineWidth, qreal spaceWidth);
