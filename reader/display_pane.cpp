#include "reader/display_pane.h"

#include "reader/page_measurer.h"
#include "reader/text_source.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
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
    QString shown = shownPageText(text);
    // After a paragraph's end no word goes on.
    const bool endsParagraph = shown.size() != text.size();
    SpanContext shownContext { context.before, endsParagraph ? QString() : context.after,
        endsParagraph || context.endsParagraph };
    // A paragraph that goes on overleaf fills the page's last line too, as its other lines do.
    // Spaces at its end would be stretched with the others and leave a gap at the right edge;
    // they take no room at a line's end, so the page fits as well without them.
    const bool fillLastLine = m_format.bookTypography && !shownContext.after.isEmpty();
    qsizetype end = shown.size();
    while (fillLastLine && end > 0 && shown.at(end - 1).isSpace())
        --end;
    if (end < shown.size()) {
        shown.truncate(end);
        shownContext.after.clear(); // the last word is whole
    }
    m_format.setText(*document(), shown, shownContext);
    if (fillLastLine)
        document()->lastBlock().layout()->setFlags(Qt::TextJustificationForced);
}

bool DisplayPane::fitsWithoutScrolling() const { return document()->size().height() <= viewport()->height(); }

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
    const qsizetype remaining = text.length() - from;
    if (remaining <= 0)
        return 0;
    QTextDocument *document = pane.document();
    for (qsizetype size = std::min<qsizetype>(remaining, 1024);; size = std::min(remaining, size * 2)) {
        const QString rest = text.window(from, size);
        const HyphenatedSpan span = pane.format().setText(*document, rest, spanContext(text, from, size));
        const QTextBlock block = document->firstBlock();
        document->documentLayout()->blockBoundingRect(block);
        const QTextLine first = block.layout()->lineAt(0);
        const qsizetype line = span.toText(first.textStart() + first.textLength());
        const bool lineEndsParagraph = first.textLength() == block.length() - 1;
        if (lineEndsParagraph && line < rest.size())
            return line + 1;
        if (line < rest.size() || size == remaining)
            return line;
    }
}

} // namespace

PageCheck checkPage(DisplayPane &pane, const TextSource &text, qsizetype start, qsizetype length)
{
    PageCheck check;
    const QString page = text.window(start, length);
    const SpanContext context = spanContext(text, start, length);
    pane.setPageText(page, context);
    check.fits = pane.fitsWithoutScrolling();

    const qsizetype next = nextLineLength(pane, text, start + length);
    if (next == 0) {
        check.isLongest = true;
    } else {
        pane.setPageText(page + text.window(start + length, next), spanContext(text, start, length + next));
        check.isLongest = !pane.fitsWithoutScrolling();
    }
    pane.setPageText(page, context);
    return check;
}
