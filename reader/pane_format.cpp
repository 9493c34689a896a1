#include "reader/pane_format.h"

#include "reader/text_source.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <optional>
#include <utility>

namespace {

// Far longer than any word; a longer run of letters is laid out broken anywhere, not hyphenated.
constexpr qsizetype longestContext = 64;
// Lines in a row that may end in the hyphen of a broken word: more make a ladder at the edge.
constexpr int longestHyphenRun = 3;

using WordRange = std::pair<qsizetype, qsizetype>; // first and past-last position in a document

bool endsInSoftHyphen(const QString &text, qsizetype lineEnd)
{
    return lineEnd > 0 && text.at(lineEnd - 1) == QChar(SoftHyphen);
}

// A paragraph with a line that would be one too many in a row of lines ending in a soft hyphen.
struct LongHyphenRun {
    QTextBlock block;
    int runBefore = 0; // such lines in a row before the paragraph's first
    int shownLines = 0; // of the paragraph's lines, those that show in the pane
    WordRange word; // the word that ends the first line too many
};

// The paragraphs that have a line which would be one too many in a row of lines ending in a
// soft hyphen whose break is one of `span`'s (a soft hyphen of the text's own stays, and the run
// goes on). Only the lines that show within `paneHeight` count (all lines if it is 0): those
// below are another page's, which lays them out from its own start. `runBefore` such lines in a
// row come before the document's first.
std::vector<LongHyphenRun> longHyphenRuns(
    QTextDocument &document, const HyphenatedSpan &span, qreal paneHeight, int runBefore)
{
    std::vector<LongHyphenRun> runs;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    const qreal bottomMargin = document.documentMargin();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const qreal blockTop = layout->blockBoundingRect(block).top();
        const QTextLayout *lines = block.layout();
        const QString text = block.text();
        const int blockRunBefore = block == document.begin() ? runBefore : 0;
        int run = blockRunBefore;
        std::optional<WordRange> word;
        int shownLines = 0;
        for (; shownLines < lines->lineCount(); ++shownLines) {
            const QTextLine line = lines->lineAt(shownLines);
            if (paneHeight > 0 && blockTop + line.y() + line.height() + bottomMargin > paneHeight)
                break;
            const qsizetype end = line.textStart() + line.textLength();
            run = endsInSoftHyphen(text, end) ? run + 1 : 0;
            if (word || run <= longestHyphenRun)
                continue;
            const auto [wordStart, wordEnd] = wordAround(text, end - 1);
            if (span.hasMarkIn(block.position() + wordStart, block.position() + wordEnd))
                word = WordRange { block.position() + wordStart, block.position() + wordEnd };
        }
        if (word)
            runs.push_back({ block, blockRunBefore, shownLines, *word });
        if (shownLines < lines->lineCount())
            break;
    }
    return runs;
}

// The words of a paragraph to keep whole so that no more than a few lines in a row end in a
// hyphen, found with one layout of it: a line that would be one too many is ended before its
// last word, as it ends once that word is whole, and the lines after it follow on from there.
// The paragraph's document lays it out the same way, so one mending of these words mostly
// settles it; where it does not, the next check finds what is left.
std::vector<WordRange> wordsToKeepWhole(
    const LongHyphenRun &run, const HyphenatedSpan &span, const PaneFormat &format, qreal lineWidth)
{
    std::vector<WordRange> words;
    const QString text = run.block.text();
    const qsizetype position = run.block.position();
    QTextLayout layout(text, format.font());
    QTextOption option = format.textOption();
    option.setAlignment(Qt::AlignLeft); // where lines break does not depend on it
    layout.setTextOption(option);
    layout.beginLayout();
    int hyphenRun = run.runBefore;
    for (int i = 0; i < run.shownLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        const qsizetype end = line.textStart() + line.textLength();
        hyphenRun = endsInSoftHyphen(text, end) ? hyphenRun + 1 : 0;
        if (hyphenRun <= longestHyphenRun)
            continue;
        const auto [wordStart, wordEnd] = wordAround(text, end - 1);
        if (!span.hasMarkIn(position + wordStart, position + wordEnd))
            continue;
        words.emplace_back(position + wordStart, position + wordEnd);
        if (wordStart <= line.textStart())
            break; // a word longer than the line: how it breaks whole is left to the next check
        line.setLineWidth(line.cursorToX(int(wordStart)));
        hyphenRun = 0;
    }
    layout.endLayout();
    return words;
}

} // namespace

SpanContext spanContext(const TextSource &text, qsizetype start, qsizetype length)
{
    SpanContext context;
    const qsizetype beforeStart = std::max<qsizetype>(0, start - longestContext);
    const QString before = text.window(beforeStart, start - beforeStart);
    qsizetype wordStart = before.size();
    while (wordStart > 0 && !before.at(wordStart - 1).isSpace())
        --wordStart;
    context.before = before.mid(wordStart);
    const QString after = text.window(start + length, longestContext);
    qsizetype wordEnd = 0;
    while (wordEnd < after.size() && !after.at(wordEnd).isSpace())
        ++wordEnd;
    context.after = after.left(wordEnd);
    return context;
}

QFont PaneFormat::font() const
{
    QFont font(fontFamily);
    font.setPointSizeF(fontPointSize);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setUnderline(false);
    font.setOverline(false);
    font.setStrikeOut(false);
    font.setStretch(QFont::Unstretched);
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    font.setWordSpacing(0);
    font.setCapitalization(QFont::MixedCase);
    font.setKerning(true);
    font.setFixedPitch(false);
    font.setHintingPreference(QFont::PreferDefaultHinting);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

QTextOption PaneFormat::textOption() const
{
    QTextOption option;
    option.setWrapMode(wrapMode);
    option.setTabStopDistance(tabStopDistance);
    if (bookTypography)
        option.setAlignment(Qt::AlignJustify);
    return option;
}

void PaneFormat::applyTo(QTextDocument &document) const
{
    document.setDefaultFont(font());
    document.setDefaultTextOption(textOption());
    document.setDocumentMargin(documentMargin);
    document.setTextWidth(paneSize.width());
}

HyphenatedSpan PaneFormat::setText(
    QTextDocument &document, const QString &text, const SpanContext &context) const
{
    return setSpan(document,
        bookTypography ? hyphenatedSpan(Hyphenator::bulgarian(), text, context.before, context.after)
                       : HyphenatedSpan(text, {}),
        !context.before.isEmpty());
}

HyphenatedSpan PaneFormat::setSpan(QTextDocument &document, HyphenatedSpan span, bool startsInsideWord) const
{
    document.setPlainText(span.laidOut());
    if (!bookTypography)
        return span;
    // A page starts inside a word only where the page before could not help ending in a hyphen
    // (a word that fills its last line), and how many lines in a row ended so there is unknown
    // here: its first line is taken for one too many if it ends in a hyphen too.
    const int runBefore = startsInsideWord ? longestHyphenRun : 0;
    // Lines are checked in order from the span's start, and only those the pane shows, so a page
    // and the window it was cut from settle their common lines alike.
    const qreal lineWidth = document.textWidth() - 2 * document.documentMargin();
    for (;;) {
        const std::vector<LongHyphenRun> runs = longHyphenRuns(document, span, paneSize.height(), runBefore);
        if (runs.empty())
            return span;
        // From the last paragraph, so that the positions in those before stay where they were.
        // Each paragraph is mended in place, in one edit: only it is laid out again.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            std::vector<WordRange> words = wordsToKeepWhole(*run, span, *this, lineWidth);
            if (words.empty() || words.front() != run->word)
                words = { run->word };
            HyphenatedSpan unbroken = span;
            for (auto word = words.rbegin(); word != words.rend(); ++word)
                unbroken = unbroken.withoutMarksIn(word->first, word->second);
            const qsizetype from = words.front().first;
            const qsizetype to = words.back().second;
            const qsizetype removed = span.laidOut().size() - unbroken.laidOut().size();
            QTextCursor cursor(&document);
            // In one edit block, so that the cursor is not placed on screen after it: that would
            // lay a line out once more, justified.
            cursor.beginEditBlock();
            cursor.setPosition(int(from));
            cursor.setPosition(int(to), QTextCursor::KeepAnchor);
            cursor.insertText(unbroken.laidOut().mid(from, to - from - removed));
            cursor.endEditBlock();
            span = std::move(unbroken);
        }
    }
}

bool operator==(const PaneFormat &a, const PaneFormat &b)
{
    return a.fontFamily == b.fontFamily && a.fontPointSize == b.fontPointSize && a.paneSize == b.paneSize
        && a.documentMargin == b.documentMargin && a.wrapMode == b.wrapMode
        && a.tabStopDistance == b.tabStopDistance && a.bookTypography == b.bookTypography;
}

QColor paneTextColour(const QColor &paneColour)
{
    // Perceived brightness (ITU-R BT.601 weights) is what decides whether black text reads well.
    const QColor rgb = paneColour.toRgb();
    const int brightness = (299 * rgb.red() + 587 * rgb.green() + 114 * rgb.blue()) / 1000;
    return brightness >= 128 ? QColor(Qt::black) : QColor(0xf0, 0xf0, 0xf0);
}
