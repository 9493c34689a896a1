#pragma once

#include "reader/hyphenation.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <QTextOption>

class QTextDocument;
class TextSource;

// The parts of the words that a span of a text cuts at its ends, just outside it: laid out, those
// words break as whole ones.
struct SpanContext {
    QString before;
    QString after;
    bool endsParagraph = false; // a paragraph break or the text's end follows the span
};
SpanContext spanContext(const TextSource &text, qsizetype start, qsizetype length);

// How a display pane lays out text: typeface, size, the pane's pixel size, margin, wrapping and
// tab stops. The display panes (through applyTo()) and the page measurer (through layOutSpan(),
// which lays lines out as the panes' document does) both take their layout from one PaneFormat,
// so a page measured for a format fills a pane of that format exactly.
// It does not place the pane or choose its colours.
struct PaneFormat {
    QString fontFamily = QStringLiteral("Arial");
    double fontPointSize = 14.25;
    QSize paneSize; // pixels; the pane has no frame, so this is also the text's viewport
    qreal documentMargin = 8; // pixels between each edge of the pane and its text
    QTextOption::WrapMode wrapMode = QTextOption::WrapAtWordBoundaryOrAnywhere;
    qreal tabStopDistance = 48; // pixels: half an inch at 96 dpi, a word processor's default
    // Book typography: justified lines, and words broken by Bulgarian hyphenation.
    bool bookTypography = false;

    // Every attribute that affects layout is set explicitly, so that a pane never inherits
    // letter spacing, weight or hinting from its parent window while the measurer does not.
    QFont font() const;
    QTextOption textOption() const;
    // Font, margin, wrapping, tabs and text width, exactly as the panes use them.
    void applyTo(QTextDocument &document) const;
    // `text` as this format lays it out: with book typography, with a soft hyphen at each break
    // point, the words that `context` says it cuts at its ends broken as whole ones.
    HyphenatedSpan hyphenate(const QString &text, const SpanContext &context) const;
    // Sets `text` into `document` as a pane of this format lays it out: with book typography, with
    // a soft hyphen at each break point. The span maps the document's positions to the text's.
    HyphenatedSpan setText(
        QTextDocument &document, const QString &text, const SpanContext &context = {}) const;
    // Sets a span found before into `document`, as setText() does: with book typography the words
    // that layOutSpan() keeps whole lose their soft hyphens first.
    HyphenatedSpan setSpan(
        QTextDocument &document, HyphenatedSpan span, bool startsInsideWord, bool endsParagraph) const;

    friend bool operator==(const PaneFormat &a, const PaneFormat &b);
    friend bool operator!=(const PaneFormat &a, const PaneFormat &b) { return !(a == b); }
};

// The text colour on a pane of this colour: black on a light pane, near-white on a dark one,
// so that any pane colour the reader picks stays readable.
QColor paneTextColour(const QColor &paneColour);
