/*
 * Turns a PaneFormat into a font, a text option and document settings, and puts text into a
 * document. Text goes through hyphenate(), which adds soft hyphens under book typography, then
 * through setSpan(), where layOutSpan() may drop some before the document gets the string.
 * spanContext() supplies what that path must know about the text around a span. Neither setText()
 * nor setSpan() sets the font, margin or width: applyTo() has to do that on the same document.
 */
#include "reader/pane_format.h"

#include "reader/span_lines.h"
#include "reader/text_source.h"

#include <QTextDocument>

#include <utility>

namespace {

// Enough to know whether a run that a span cuts is hyphenated at all.
constexpr qsizetype longestContext = longestHyphenatedRun + 1;

} // namespace

SpanContext spanContext(const TextSource &text, qsizetype start, qsizetype length)
{
    SpanContext context;
    // Near the text's start the window is cut short: a span at 10 looks back over 10 units, not
    // 65.
    const qsizetype beforeStart = std::max<qsizetype>(0, start - longestContext);
    const QString before = text.window(beforeStart, start - beforeStart);
    // Keeps only the part of the word that touches the span; setText() takes a non-empty `before`
    // to mean that the span starts inside a word.
    context.before = before.mid(wordAround(before, before.size()).first);
    const QString after = text.window(start + length, longestContext);
    context.after = after.left(wordAround(after, 0).second);
    const QChar next = after.isEmpty() ? QChar() : after.at(0);
    context.endsParagraph = after.isEmpty() || next == QLatin1Char('\n') || next == QLatin1Char('\r')
        || next == QChar::ParagraphSeparator;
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
    // Lines break where they do whatever the alignment; a pane sets its justified lines itself.
    option.setAlignment(Qt::AlignLeft);
    return option;
}

void PaneFormat::applyTo(QTextDocument &document) const
{
    document.setDefaultFont(font());
    document.setDefaultTextOption(textOption());
    document.setDocumentMargin(documentMargin);
    document.setTextWidth(paneSize.width());
}

HyphenatedSpan PaneFormat::hyphenate(const QString &text, const SpanContext &context) const
{
    // With no breaks the laid-out string equals the text, so positions map one to one.
    return bookTypography ? hyphenatedSpan(Hyphenator::bulgarian(), text, context.before, context.after)
                          : HyphenatedSpan(text, {});
}

HyphenatedSpan PaneFormat::setText(
    QTextDocument &document, const QString &text, const SpanContext &context) const
{
    return setSpan(document, hyphenate(text, context), !context.before.isEmpty(), context.endsParagraph);
}

HyphenatedSpan PaneFormat::setSpan(
    QTextDocument &document, HyphenatedSpan span, bool startsInsideWord, bool endsParagraph) const
{
    if (bookTypography)
        span = layOutSpan(*this, std::move(span), startsInsideWord, endsParagraph).span;
    // The span returned is the one whose string goes in here, after any marks were dropped, so its
    // mapping fits the document.
    document.setPlainText(span.laidOut());
    return span;
}

bool operator==(const PaneFormat &a, const PaneFormat &b)
{
    // A field added to PaneFormat must be compared here too, or formats that lay out differently
    // would pass as equal.
    return a.fontFamily == b.fontFamily && a.fontPointSize == b.fontPointSize && a.paneSize == b.paneSize
        && a.documentMargin == b.documentMargin && a.wrapMode == b.wrapMode
        && a.tabStopDistance == b.tabStopDistance && a.bookTypography == b.bookTypography;
}

QColor paneTextColour(const QColor &paneColour)
{
    // Perceived brightness (ITU-R BT.601 weights) is what decides whether black text reads well.
    const QColor rgb = paneColour.toRgb();
    // The weights add up to 1000, so the result stays within 0 to 255: the colour (255, 224, 192)
    // gives 229621 / 1000 = 229, hence black text.
    const int brightness = (299 * rgb.red() + 587 * rgb.green() + 114 * rgb.blue()) / 1000;
    return brightness >= 128 ? QColor(Qt::black) : QColor(0xf0, 0xf0, 0xf0);
}
