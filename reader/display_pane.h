#pragma once

#include "reader/justification.h"
#include "reader/pane_format.h"

#include <QTextEdit>

#include <vector>

class TextSource;

// A page of the book on screen: shows one page's text in a PaneFormat, in the pane colour, with
// black or near-white text to suit it. It has no frame and no scroll bars, and the reader can
// neither select nor edit its text: a click only reports clicked(), which turns the page.
// With book typography it sets its justified lines itself (justifyLine): the document lays the
// lines out flush left, where they break as the measurer breaks them, and the pane paints them
// with their word gaps stretched.
// It does not decide what a page holds; PageMeasurer does, with the same format.
class DisplayPane : public QTextEdit {
    Q_OBJECT

public:
    explicit DisplayPane(QWidget *parent = nullptr);

    const PaneFormat &format() const { return m_format; }
    // Font, margin, wrapping and tabs, and the pane's size, which the format fixes: a pane of
    // another size would show other pages than the measurer cuts. The page on show is laid out
    // again in the new format.
    void setFormat(const PaneFormat &format);

    QColor paneColour() const { return m_paneColour; }
    void setPaneColour(const QColor &colour);

    // The page's text as it was set; the pane shows it without the paragraph break that may
    // end it (see shownPageText). Set pages only here, not through setPlainText().
    // `context`: the parts of the words that the page cuts at its ends (spanContext), which book
    // typography needs to break them as the measurer did.
    QString pageText() const { return m_pageText; }
    void setPageText(const QString &text, const SpanContext &context = {});

    // True when the whole text lies within the pane, so that nothing would need scrolling.
    bool fitsWithoutScrolling() const;

    // How each line of the page on show is set, in order: justified lines with book typography,
    // except a paragraph's last line, unless it is the page's and the paragraph goes on overleaf.
    std::vector<WordGaps> lineGaps() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    PaneFormat m_format;
    QColor m_paneColour;
    QString m_pageText;
    SpanContext m_pageContext;
    bool m_fillsLastLine = false; // the page ends inside a paragraph, whose last line it justifies too
    bool m_pressed = false;
};

// What a real pane makes of a page of `text`: the checks the page measuring promises, for the
// tests and for the benchmark's verification. The pane's content is replaced.
struct PageCheck {
    bool fits = false; // the page shows in full, with no scrolling
    bool isLongest = false; // the page with the text's next line added would not fit (or no text is left)
};
PageCheck checkPage(DisplayPane &pane, const TextSource &text, qsizetype start, qsizetype length);
