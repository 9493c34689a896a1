#pragma once

#include "reader/twips.h"

#include <QSize>
#include <array>

// Lays out the reader window, an open two-page book that covers the screen, from the screen size
// alone, in twips. The result holds every rectangle the window places and the end points of the
// book's outline, in the two groups the window applies: what it places while it loads (the window,
// the working view, the two pages, the outline, the page-number buttons), and the metal frame it
// places on its first timer tick.
// It does not touch widgets, read the screen or convert to pixels (twips.h does that at the edge):
// the same screen in gives the same layout out, so any screen size can be tested without a window.

// The metal frame around and between the pages, and the buttons it carries.
struct BookFrame {
    TwipRect GL; // top bar from the top-left corner
    TwipRect DL; // bottom bar from the bottom-left corner
    TwipRect L; // left vertical bar
    TwipRect D; // right vertical bar, at the right page's right edge
    TwipRect GD; // top bar to the top-right corner; holds B7 and B6
    TwipRect DD; // bottom bar to the bottom-right corner
    TwipRect GS; // spine bar between the pages
    TwipRect DS; // foot of the spine bar
    TwipRect Prava; // plain top-bar segment that holds B1 to B4

    // Positions within Prava.
    TwipRect B1; // show the catalogue
    TwipRect B2; // open a text file
    TwipRect B3; // open a document
    TwipRect B4; // settings

    // Positions within GD.
    TwipRect B7; // hide the reader
    TwipRect B6; // close the program

    // Each bar along its whole run, drawn on the window beneath the pieces with the middle of one
    // piece's picture repeated: the pieces have fixed sizes, so on a wide or tall screen they end
    // short of each other and of the screen's edges, and the bar must go on there.
    TwipRect topRun; // with GL's middle
    TwipRect bottomRun; // with DL's middle
    TwipRect leftRun; // with L's middle
    TwipRect rightRun; // with D's middle
    TwipRect spineRun; // with GS's middle
};

struct BookLayout {
    TwipRect window; // the reader window, at the screen's top-left corner
    TwipRect R1; // working view of the pagination, of page size, just off the screen's left edge
    TwipRect l1; // right page
    TwipRect l2; // left page
    std::array<TwipLine, 9> lines; // the book's outline: lines[0] is Line1, ..., lines[8] is Line9
    TwipRect S1; // left page's number, its left edge under the middle of the page
    TwipRect S2; // right page's number
    BookFrame frame;

    // The size of each display pane (and of R1) as the widgets get it; pages are measured at it.
    QSize pagePixels() const { return toPixels(l1.size()); }
};

namespace bookLayout {
// Below this the pages would have no size. A smaller screen gets this screen's layout, which then
// reaches past the screen's edges; the program works on, if not usefully.
constexpr TwipSize SmallestScreen { 1600, 800 };
// Single-precision sums stay exact up to 2^24; no screen comes near it (over a million pixels).
constexpr int LargestScreenSide = 1 << 24;
}

BookLayout layoutBook(TwipSize screen);
