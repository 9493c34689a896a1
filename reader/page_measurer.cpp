#include "reader/page_measurer.h"

#include "reader/text_source.h"

#include <QFontMetricsF>

#include <algorithm>

PageMeasurer::PageMeasurer(const PaneFormat &format)
{
    m_document.setUndoRedoEnabled(false);
    setFormat(format);
}

void PageMeasurer::setFormat(const PaneFormat &format)
{
    m_format = format;
    m_format.applyTo(m_document);
}

qsizetype PageMeasurer::pageLength(const TextSource &text, qsizetype start)
{
    if (start < 0)
        return 0;
    // Grow the window until the layout shows where the page overflows. Its size follows the
    // page, never the text, so the cost of a page does not depend on where it lies; nor does it
    // wait for more of a text still arriving than the page needs.
    qsizetype size = initialWindow();
    bool endsText = false;
    auto reach = [&](qsizetype wanted) {
        // One unit more tells whether the text goes on past the window.
        const qsizetype end = text.extent(start + wanted + 1);
        size = std::min(end, start + wanted) - start;
        endsText = end <= start + wanted;
    };
    reach(size);
    if (size <= 0)
        return 0;
    std::optional<Cut> cut;
    QString window;
    for (;;) {
        window = text.window(start, size);
        cut = cutFromWindow(window, spanContext(text, start, size), endsText);
        if (cut)
            break;
        reach(size * 2);
    }

    // The pane lays out exactly the page's text, which can differ from the window's layout
    // where the page ends inside a word (kerning with the next letter): confirm it fits, and
    // give back a line if it does not. A page that ends between words or paragraphs ends its
    // lines as the window does.
    while (cut->lines > 1 && endsInsideWord(window, cut->length) && !pageFits(text, start, cut->length)) {
        --cut->lines;
        cut->length = pageEnd(cut->lines);
    }
    return cut->length;
}

std::optional<PageMeasurer::Cut> PageMeasurer::cutFromWindow(
    const QString &window, const SpanContext &context, bool windowEndsText)
{
    // The window's lines, down to one past the first that would push the page past the pane.
    m_startsInsideWord = !context.before.isEmpty();
    SpanLines laidOut = layOutSpan(
        m_format, m_format.hyphenate(window, context), m_startsInsideWord, context.endsParagraph);
    m_windowBreaks = laidOut.span.breaks();
    m_windowGluedSpaces = laidOut.span.gluedSpaces();
    m_lines = std::move(laidOut.lines);
    const qreal paneHeight = m_format.paneSize.height();
    const auto overflows
        = [&](const SpanLine &line) { return line.bottom + m_format.documentMargin > paneHeight; };
    const int firstOverflow = int(std::find_if(m_lines.begin(), m_lines.end(), overflows) - m_lines.begin());
    const int collected = int(m_lines.size());

    // A line is final only when the window goes on past it; the window's last line may still
    // grow with the text after the window. A line taller than the pane is a page alone.
    if (firstOverflow > 0 && firstOverflow < collected)
        return Cut { pageEnd(firstOverflow), firstOverflow };
    if (firstOverflow == 0 && collected > 1)
        return Cut { pageEnd(1), 1 };
    if (windowEndsText)
        return Cut { window.size(), collected };
    return std::nullopt;
}

qsizetype PageMeasurer::pageEnd(int lines) const
{
    // A page does not end in a broken word: the reader would carry its half over the page turn,
    // and the hyphens of two pages would make one run.
    const qsizetype brokenWord = m_lines[lines - 1].brokenWordStart;
    return brokenWord >= 0 ? brokenWord : m_lines[lines].start;
}

bool PageMeasurer::endsInsideWord(const QString &window, qsizetype length)
{
    return length < window.size() && !window.at(length - 1).isSpace();
}

bool PageMeasurer::pageFits(const TextSource &text, qsizetype start, qsizetype length)
{
    // The page breaks its words where the window that starts with it does, those words being
    // whole in both; found again, they would cost as much as the page's layout.
    const QString shown = shownPageText(text.window(start, length));
    const auto pageBreaks = std::upper_bound(m_windowBreaks.begin(), m_windowBreaks.end(), shown.size());
    QList<qsizetype> gluedSpaces = m_windowGluedSpaces;
    gluedSpaces.removeIf([&](qsizetype at) { return at >= shown.size(); });
    // The page ends inside a word, so inside a paragraph.
    m_format.setSpan(m_document,
        HyphenatedSpan(shown, QList<qsizetype>(m_windowBreaks.begin(), pageBreaks), gluedSpaces),
        m_startsInsideWord, false);
    return m_document.size().height() <= m_format.paneSize.height();
}

qsizetype PageMeasurer::initialWindow() const
{
    // About a page and a quarter of average letters: one layout for most pages, and a page
    // denser than that costs one more layout of twice the window.
    const QFontMetricsF metrics(m_format.font());
    const qreal margins = 2 * m_format.documentMargin;
    const qreal lines
        = (m_format.paneSize.height() - margins) / std::max<qreal>(1, metrics.lineSpacing()) + 1;
    const qreal perLine
        = (m_format.paneSize.width() - margins) / std::max<qreal>(1, metrics.averageCharWidth()) + 1;
    return std::max<qsizetype>(256, qsizetype(lines * perLine * 1.25));
}

QString shownPageText(const QString &pageText)
{
    // The characters that QTextDocument takes for a paragraph break.
    const bool endsParagraph = !pageText.isEmpty()
        && (pageText.back() == QLatin1Char('\n') || pageText.back() == QLatin1Char('\r')
            || pageText.back() == QChar::ParagraphSeparator);
    return endsParagraph ? pageText.chopped(1) : pageText;
}
