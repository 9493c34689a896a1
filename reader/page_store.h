#pragma once

#include <QList>

// Keeps the pages already cut from the loaded text, numbered from 1, and the two counters of
// the book: `TakenCount` (pages taken since the last reset) and `CurrentPage` (the page on the
// right pane; the left pane shows the one before it).
// A page is kept as its place in the text, not as a copy of its text, and there is no limit
// on the number of pages. It does not measure text: the reader says how long each page is, so
// it runs without fonts or widgets; nor does it run the timers that pace the taking of pages.
class PageStore {
public:
    struct Page {
        qsizetype start = 0;
        qsizetype length = 0;
    };

    // What a turn forward asks of the reader.
    enum class ForwardTurn {
        FromStore, // the next spread was taken before: CurrentPage moved on by two
        TakeSpread, // the next spread must be cut from the text; the counters are unchanged
        AtEnd, // the right page is empty (or nothing is on show): nothing changes
    };

    // Forgets every page; both counters become 0. A new text, or a reload, starts here.
    // `base` is where the first page to be taken begins in the text: a reset while the working
    // view stands inside a text numbers the following pages from 1 all the same.
    void reset(qsizetype base = 0);

    int TakenCount() const { return int(m_ends.size()); }
    int CurrentPage() const { return m_currentPage; }

    // Where the text not yet taken begins.
    qsizetype takenEnd() const { return m_ends.isEmpty() ? m_base : m_ends.back(); }

    // Takes the page of `length` units that follows the last page taken (0 once the text is used
    // up: such pages are empty) and makes it the current page. Returns its number.
    int take(qsizetype length);

    // Page `number`, from 1 to TakenCount().
    Page page(int number) const;
    // True for an empty page, and for a number that names no page taken.
    bool isEmptyPage(int number) const;

    ForwardTurn turnForward();
    // Back one spread; false, changing nothing, at the first spread.
    bool turnBack();

private:
    QList<qsizetype> m_ends; // m_ends[n - 1] is where page n ends
    int m_currentPage = 0;
    qsizetype m_base = 0;
};
