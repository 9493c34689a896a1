#include "reader/display_pane.h"

#include "reader/hyphenation.h"
#include "reader/page_measurer.h"
#include "reader/text_source.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

DisplayPane::DisplayPane(QWidget *parent)
    : QTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Without focus no key can select or copy, and without a menu neither can the mouse.
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    viewport()->setCursor(Qt::ArrowCursor);
    setFormat(m_format);
    setPaneColour(QColor(255, 224, 192));
}

void DisplayPane::setFormat(const PaneFormat &format)
{
    const bool changed = format != m_format;
    m_format = format;
    setFont(m_format.font());
    m_format.applyTo(*document());
    if (m_format.paneSize.isValid())
        resize(m_format.paneSize);
    // The page on show is laid out again: where its words may break depends on the format too,
    // and a new layout from the first page may well give this pane the same text.
    if (changed && !m_pageText.isEmpty())
        setPageText(m_pageText, m_pageContext);
}

void DisplayPane::setPaneColour(const QColor &colour)
{
    m_paneColour = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Text, paneTextColour(colour));
    setPalette(palette);
}

void DisplayPane::setPageText(const QString &text, const SpanContext &context)
{
    m_pageText = text;
    m_pageContext = context;
    // Straight into the document, as the measurer does, so no insertion format can differ.
    const QString shown = shownPageText(text);
    // After a paragraph's end no word goes on.
    const bool endsParagraph = shown.size() != text.size();
    const SpanContext shownContext { context.before, endsParagraph ? QString() : context.after,
        endsParagraph || context.endsParagraph };
    // A paragraph that goes on overleaf fills the page's last line too, as its other lines do.
    m_fillsLastLine = m_format.bookTypography && !shownContext.after.isEmpty();
    m_format.setText(*document(), shown, shownContext);
    viewport()->update();
}

bool DisplayPane::fitsWithoutScrolling() const { return document()->size().height() <= viewport()->height(); }

namespace {

// The width of a line's text without the spaces that end it, which a line that ends its
// paragraph counts in its natural width.
qreal naturalWidth(const QTextLine &line, QStringView lineText)
{
    qsizetype end = lineText.size();
    while (end > 0 && lineText[end - 1].isSpace())
        --end;
    if (end == lineText.size())
        return line.naturalTextWidth();
    return std::min(line.naturalTextWidth(), line.cursorToX(int(line.textStart() + end)) - line.x());
}

// Calls `visit` with each line of `document` and how it is set.
template <typename Visit>
void forEachLine(QTextDocument &document, const PaneFormat &format, bool fillsLastLine, Visit visit)
{
    document.documentLayout()->documentSize(); // laid out
    const qreal spaceWidth = QFontMetricsF(format.font()).horizontalAdvance(QLatin1Char(' '));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QString text = block.text();
        const bool lastBlock = block == document.lastBlock();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const bool mayJustify
                = i + 1 < layout->lineCount() || (lastBlock && fillsLastLine && line.textLength() > 0);
            const QStringView lineText = QStringView(text).mid(line.textStart(), line.textLength());
            const WordGaps gaps = format.bookTypography && mayJustify
                ? justifyLine(lineText, naturalWidth(line, lineText), line.width(), spaceWidth)
                : WordGaps();
            visit(block, line, gaps);
        }
    }
}

} // namespace

std::vector<WordGaps> DisplayPane::lineGaps() const
{
    std::vector<WordGaps> gaps;
    forEachLine(*document(), m_format, m_fillsLastLine,
        [&](const QTextBlock &, const QTextLine &, const WordGaps &line) { gaps.push_back(line); });
    return gaps;
}

void DisplayPane::paintEvent(QPaintEvent *event)
{
    if (!m_format.bookTypography) {
        QTextEdit::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const QPointF scrolled(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    forEachLine(*document(), m_format, m_fillsLastLine,
        [&](const QTextBlock &block, const QTextLine &line, const WordGaps &gaps) {
            // Where each stretching space ends: a glyph at or after it moves right by one more gap.
            std::vector<qreal> gapEnds;
            for (qsizetype i = gaps.from; i < gaps.to; ++i) {
                if (block.text().at(line.textStart() + i).isSpace())
                    gapEnds.push_back(line.cursorToX(int(line.textStart() + i + 1)));
            }
            const QPointF origin = scrolled + block.layout()->position();
            for (QGlyphRun run : line.glyphRuns()) {
                if (!gapEnds.empty()) {
                    QList<QPointF> positions = run.positions();
                    for (QPointF &position : positions) {
                        // Half a pixel of slack: a glyph starts where the space before it ends.
                        const auto gapsBefore
                            = std::upper_bound(gapEnds.begin(), gapEnds.end(), position.x() + 0.5)
                            - gapEnds.begin();
                        position.rx() += gaps.extra * qreal(gapsBefore);
                    }
                    run.setPositions(positions);
                }
                painter.drawGlyphRun(origin, run);
            }
        });
}

void DisplayPane::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void DisplayPane::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release of the left button, both on the pane.
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && viewport()->rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

void DisplayPane::mouseMoveEvent(QMouseEvent *event) { event->accept(); }

void DisplayPane::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click turns no page and selects no word.
    event->accept();
}

namespace {

// The length of the first line that `pane` shows of the text from `from`, with the paragraph
// break that ends it, if any; 0 when no text is left.
qsizetype nextLineLength(DisplayPane &pane, const TextSource &text, qsizetype from)
{
    QTextDocument *document = pane.document();
    for (qsizetype wanted = 1024;; wanted *= 2) {
        // One unit more tells whether the text goes on past the window.
        const qsizetype end = text.extent(from + wanted + 1);
        const qsizetype size = std::min(end, from + wanted) - from;
        if (size <= 0)
            return 0;
        const QString rest = text.window(from, size);
        const HyphenatedSpan span = pane.format().setText(*document, rest, spanContext(text, from, size));
        const QTextBlock block = document->firstBlock();
        document->documentLayout()->blockBoundingRect(block);
        const QTextLine first = block.layout()->lineAt(0);
        const qsizetype line = span.toText(first.textStart() + first.textLength());
        const bool lineEndsParagraph = first.textLength() == block.length() - 1;
        if (lineEndsParagraph && line < rest.size())
            return line + 1;
        if (line < rest.size() || end <= from + wanted)
            return line;
    }
}

// The next line as a page could end with it. A page never ends in a broken word that does not
// start its line: a next line that breaks such a word (one short enough to be hyphenated) ends
// before it, and one that holds only the start of the word that goes on from the page's last
// line takes the whole word, as it would follow that line.
qsizetype nextLineForAPageEnd(DisplayPane &pane, const TextSource &text, qsizetype from)
{
    const qsizetype line = nextLineLength(pane, text, from);
    if (line == 0)
        return 0;
    const QString rest = text.window(from, line + longestHyphenatedRun + 1);
    if (line >= rest.size() || rest.at(line - 1).isSpace() || rest.at(line).isSpace())
        return line;
    const auto [wordStart, wordEnd] = wordAround(rest, line);
    const QString before = from > 0 ? text.window(from - 1, 1) : QString();
    // A run that the page itself ends inside is too long for hyphens: it breaks at any line end.
    if (wordStart == 0 && !before.isEmpty() && !before.at(0).isSpace())
        return line;
    if (wordEnd >= rest.size() || wordEnd - wordStart > longestHyphenatedRun)
        return line;
    if (wordStart > 0)
        return wordStart;
    const bool followsTheLastLine = !before.isEmpty() && before.at(0) != QLatin1Char('\n');
    return followsTheLastLine ? wordEnd : line;
}

} // namespace

PageCheck checkPage(DisplayPane &pane, const TextSource &text, qsizetype start, qsizetype length)
{
    PageCheck check;
    const QString page = text.window(start, length);
    const SpanContext context = spanContext(text, start, length);
    pane.setPageText(page, context);
    check.fits = pane.fitsWithoutScrolling();

    const qsizetype next = nextLineForAPageEnd(pane, text, start + length);
    if (next == 0) {
        check.isLongest = true;
    } else {
        pane.setPageText(page + text.window(start + length, next), spanContext(text, start, length + next));
        check.isLongest = !pane.fitsWithoutScrolling();
    }
    pane.setPageText(page, context);
    return check;
}
