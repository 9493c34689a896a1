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

// The word (its first and past-last position in the document) that ends a line which would be
// one too many in a row of lines ending in a soft hyphen: the first such word of each paragraph
// whose break is one of `span`'s (a soft hyphen of the text's own stays, and the run goes on).
// Only the lines that show within `paneHeight` count (all lines if it is 0): those below are
// another page's, which lays them out from its own start. `runBefore` such lines in a row come
// before the document's first.
std::vector<std::pair<qsizetype, qsizetype>> wordsEndingLongHyphenRuns(
    QTextDocument &document, const HyphenatedSpan &span, qreal paneHeight, int runBefore)
{
    std::vector<std::pair<qsizetype, qsizetype>> words;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    const qreal bottomMargin = document.documentMargin();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const qreal blockTop = layout->blockBoundingRect(block).top();
        const QTextLayout *lines = block.layout();
        const QString text = block.text();
        int run = block == document.begin() ? runBefore : 0;
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            if (paneHeight > 0 && blockTop + line.y() + line.height() + bottomMargin > paneHeight)
                return words;
            const qsizetype end = line.textStart() + line.textLength();
            run = end > 0 && text.at(end - 1) == QChar(SoftHyphen) ? run + 1 : 0;
            if (run <= longestHyphenRun)
                continue;
            const auto [wordStart, wordEnd] = wordAround(text, end - 1);
            if (span.hasMarkIn(block.position() + wordStart, block.position() + wordEnd)) {
                words.emplace_back(block.position() + wordStart, block.position() + wordEnd);
                break; // the paragraph's later lines move; the next pass sees them anew
            }
        }
    }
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
    for (;;) {
        const std::vector<std::pair<qsizetype, qsizetype>> words
            = wordsEndingLongHyphenRuns(document, span, paneSize.height(), runBefore);
        if (words.empty())
            return span;
        // From the last, so that the positions of the words before stay where they were. Each
        // word is mended in place: only its paragraph is laid out again.
        for (auto word = words.rbegin(); word != words.rend(); ++word) {
            HyphenatedSpan unbroken = span.withoutMarksIn(word->first, word->second);
            const qsizetype removed = span.laidOut().size() - unbroken.laidOut().size();
            QTextCursor cursor(&document);
            // In one edit, so that the cursor is not placed on screen after it: that would lay
            // the line out once more, justified.
            cursor.beginEditBlock();
            cursor.setPosition(int(word->first));
            cursor.setPosition(int(word->second), QTextCursor::KeepAnchor);
            cursor.insertText(unbroken.laidOut().mid(word->first, word->second - word->first - removed));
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
