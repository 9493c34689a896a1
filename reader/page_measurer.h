#pragma once

#include "reader/pane_format.h"
#include "reader/span_lines.h"

#include <QTextDocument>

#include <optional>
#include <vector>

class TextSource;

// Cuts pages: from a position in a text, finds how much of it a display pane of a given format
// shows in full, every line entirely visible, ending where the pane breaks a line.
// It lays out only a bounded window of text after the position, and of that only the page and
// one line more, line by line with the panes' own layout engine and settings (layOutSpan), so a
// page costs the same at the start of a book and deep inside a long one. It does not keep pages;
// PageStore does.
// It needs a QGuiApplication, for fonts.
class PageMeasurer {
public:
    explicit PageMeasurer(const PaneFormat &format = PaneFormat());

    const PaneFormat &format() const { return m_format; }
    void setFormat(const PaneFormat &format);

    // The length of the page that starts at `start`: 0 only when no text is left. A page always
    // holds at least one line, even one taller than the pane, so cutting always moves on.
    qsizetype pageLength(const TextSource &text, qsizetype start);

private:
    struct Cut {
        qsizetype length = 0;
        int lines = 0;
    };
    std::optional<Cut> cutFromWindow(const QString &window, const SpanContext &context, bool windowEndsText);
    bool pageFits(const TextSource &text, qsizetype start, qsizetype length);
    // Where a page of the window's first `lines` lines ends.
    qsizetype pageEnd(int lines) const;
    // The page of `length` ends inside a word of the window: laid out alone, its last letter
    // loses the kerning with the next one, which may lengthen its last line.
    static bool endsInsideWord(const QString &window, qsizetype length);
    qsizetype initialWindow() const;

    PaneFormat m_format;
    QTextDocument m_document;
    std::vector<SpanLine> m_lines; // of the window, down to one past the first that overflows
    std::vector<qsizetype>
        m_windowBreaks; // where the window's words break, in the text from the page's start
    QList<qsizetype> m_windowGluedSpaces; // and where its spaces are laid out as no-break ones
    bool m_startsInsideWord = false; // the window, and the page, start inside a word
};

// The text a pane shows for a page. A page that ends a paragraph holds that paragraph's break,
// so that the next page starts with the next paragraph; shown, the break would add an empty
// line of its own, so it is left out.
QString shownPageText(const QString &pageText);
