#pragma once

#include "reader/book_layout.h"
#include "reader/book_model.h"

#include <QPushButton>

class BarRuns;
class DisplayPane;
class PictureBox;
class QTimer;
class RichTextView;

// The reader's controls and timers, by their names, and where they go on the screen: built and
// placed here, as a designer's form would be, so that the reader window keeps only its handlers.
// The pieces of the frame lie over the pages' edges; the first in the stacking lies on top.
struct ReaderControls {
    // The window's own properties, then its controls.
    void createControls(QWidget *form);
    // Layout stage 1: the window, the pages and the page numbers.
    void placeStageOne(QWidget *form, const BookLayout &layout);
    // Layout stage 2: the frame's pieces and its bars along their whole runs.
    void placeFrame(QWidget *form, const BookLayout &layout);
    // The desk in its colour, with the page edges' lines of the layout.
    static void paintDesk(QWidget *form, const QColor &desk, const BookLayout &layout);

    // A take or the fast-forward runs.
    bool isTurning() const;

    // What the controls show of the book model.
    void showSpread(const BookModel::Spread &spread);
    // The right page's number, and the left one's below it; blank before any text has loaded.
    void showNumbers(std::optional<int> rightPage);
    void setPaneFormat(const PaneFormat &format);
    void colourPanes(const QColor &colour);
    // The fields of a reading state taken, the remembered page among them.
    void showReadingFields(const ReadingState &state);

    // Page numbers: S1 of the left page, S2 of the right page.
    QPushButton *S2, *S1;
    // The frame: Prava holds B1 (catalogue), B2 (text file), B3 (document) and B4 (settings);
    // GD holds B7 (hide the reader) and B6 (close); GS is the spine, DS its foot; GL, DL, DD and
    // the vertical bars L and D run round the pages.
    PictureBox *Prava, *B4, *B3, *B2, *B1, *DS, *GS, *DD, *GD, *B7, *B6, *GL, *DL, *D, *L;
    DisplayPane *l1; // Right page; a click turns forward.
    DisplayPane *l2; // Left page; a click turns back.
    RichTextView *text1; // Receives a work's reading state.
    RichTextView *str; // The remembered page, for the fast-forward.
    RichTextView *text2, *Col1, *siz1, *fo1; // Reading-state fields.

    QTimer *Timer; // 100 ms, on at creation: layout stage 2, once per load.
    QTimer *TimerRevo; // 500 ms, off: restart through the relauncher.
    QTimer *TimerN; // 100 ms, off: takes the left page of a spread.
    QTimer *Timer1; // 100 ms, off: takes the right page.
    QTimer *TimerSTR; // 1000 ms, off: fast-forward to the remembered page.

private:
    BarRuns *m_barRuns; // the bars along their whole runs, beneath the pieces
};
