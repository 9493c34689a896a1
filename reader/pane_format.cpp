#include "reader/pane_format.h"

#include "reader/text_source.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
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
// one too many in a row of lines ending in a soft hyphen, looking at lines that end after `from`.
std::optional<std::pair<qsizetype, qsizetype>> wordEndingLongHyphenRun(
    QTextDocument &document, qsizetype from)
{
    int run = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        document.documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        const QString text = block.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qsizetype end = line.textStart() + line.textLength();
            const bool hyphen = end > 0 && text.at(end - 1) == QChar(0x00AD);
            run = hyphen ? run + 1 : 0;
            if (run > longestHyphenRun && block.position() + end > from) {
                qsizetype wordStart = end - 1;
                while (wordStart > 0 && !text.at(wordStart - 1).isSpace())
                    --wordStart;
                qsizetype wordEnd = end;
                while (wordEnd < text.size() && !text.at(wordEnd).isSpace())
                    ++wordEnd;
                return std::pair { block.position() + wordStart, block.position() + wordEnd };
            }
        }
    }
    return std::nullopt;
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
                       : HyphenatedSpan(text, {}));
}

HyphenatedSpan PaneFormat::setSpan(QTextDocument &document, HyphenatedSpan span) const
{
    document.setPlainText(span.laidOut());
    if (!bookTypography)
        return span;
    // Lines are checked in order from the span's start, so a span and any longer one from the
    // same start (a page and the window it was cut from) settle their common lines alike.
    qsizetype checkedUpTo = 0;
    for (;;) {
        const std::optional<std::pair<qsizetype, qsizetype>> word
            = wordEndingLongHyphenRun(document, checkedUpTo);
        if (!word)
            return span;
        HyphenatedSpan unbroken = span.withoutMarksIn(word->first, word->second);
        if (unbroken.laidOut().size() == span.laidOut().size()) {
            // The line ends in a soft hyphen of the text's own, which stays.
            checkedUpTo = word->second;
            continue;
        }
        span = std::move(unbroken);
        document.setPlainText(span.laidOut());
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
