#include "reader/span_lines.h"

#include "reader/pane_format.h"

#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace {

// Lines in a row that may end in the hyphen of a broken word: more make a ladder at the edge.
constexpr int longestHyphenRun = 3;

// The characters at which QTextDocument::setPlainText() starts a new paragraph. A CR LF pair is
// one break.
bool isParagraphBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator
        || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

qsizetype paragraphBreakLength(const QString &text, qsizetype at)
{
    return text.at(at) == QLatin1Char('\r') && at + 1 < text.size() && text.at(at + 1) == QLatin1Char('\n')
        ? 2
        : 1;
}

// How far QTextDocument moves down from a line to the next line of its paragraph: the line's
// ascent, descent and leading, rounded up once. A face may give a negative leading (URW's Type 1
// faces do), which QTextLine::height() leaves out, so this can be less than the line's height.
// The paragraph itself ends at its last line's height below that line's top.
qreal advanceToNextLine(const QTextLine &line)
{
    return qCeil(line.ascent() + line.descent() + line.leading());
}

} // namespace

SpanLines layOutSpan(const PaneFormat &format, HyphenatedSpan span, bool startsInsideWord, bool endsParagraph)
{
    SpanLines result;
    const QString laidOut = span.laidOut();
    const QFont font = format.font();
    QTextOption option = format.textOption();
    option.setAlignment(Qt::AlignLeft); // where lines break does not depend on it
    const qreal margin = format.documentMargin;
    const qreal lineWidth = format.paneSize.width() - 2 * margin;
    const qreal paneHeight = format.paneSize.height();

    // A page starts inside a word only where the page before could not help ending in a hyphen
    // (a word that fills its last line), and how many lines in a row ended so there is unknown
    // here: the first line is taken for one too many if it ends in a hyphen too.
    int hyphenRun = startsInsideWord ? longestHyphenRun : 0;
    std::vector<std::pair<qsizetype, qsizetype>> keptWhole; // words, in the laid-out span
    qreal top = margin;
    int overflowing = 0;
    qsizetype paragraphStart = 0;
    while (overflowing < 2) {
        qsizetype paragraphEnd = paragraphStart;
        while (paragraphEnd < laidOut.size() && !isParagraphBreak(laidOut.at(paragraphEnd)))
            ++paragraphEnd;
        const QString text = laidOut.mid(paragraphStart, paragraphEnd - paragraphStart);
        const auto keptWholeBefore = keptWhole.size();
        const auto linesBefore = result.lines.size();
        const qreal topBefore = top;
        const int runBefore = hyphenRun;
        // Words of the paragraph (their starts in it) kept whole because a later line of their
        // run could not be ended otherwise, and words that cannot be kept whole because they are
        // longer than a line: whole, they would be broken anywhere, with no hyphen.
        std::vector<qsizetype> forcedWhole;
        std::vector<qsizetype> tooLong;
        const auto holds = [](const std::vector<qsizetype> &words, qsizetype word) {
            return std::find(words.begin(), words.end(), word) != words.end();
        };
        for (bool again = true; again;) {
            again = false;
            keptWhole.resize(keptWholeBefore);
            result.lines.resize(linesBefore);
            top = topBefore;
            hyphenRun = runBefore;
            overflowing = 0;
            std::vector<qsizetype> runWords; // of the run's lines, the words that could be kept whole
            // A word just kept whole, which the next line holds whole unless it is too long.
            std::pair<qsizetype, qsizetype> wholeWord { -1, -1 };
            // The words that the last two lines end broken and could keep whole, or -1.
            std::pair<qsizetype, qsizetype> brokenBefore { -1, -1 };
            std::pair<qsizetype, qsizetype> broken { -1, -1 };
            qsizetype lastLineStart = 0;
            bool laidOutWhole = false;
            QTextLayout layout(text, font);
            layout.setTextOption(option);
            layout.beginLayout();
            while (overflowing < 2) {
                QTextLine line = layout.createLine();
                if (!line.isValid()) {
                    laidOutWhole = true;
                    break;
                }
                brokenBefore = std::exchange(broken, { -1, -1 });
                lastLineStart = line.textStart();
                line.setLeadingIncluded(true); // as QTextDocument lays its lines out
                line.setLineWidth(lineWidth);
                if (wholeWord.first >= 0 && line.textStart() + line.textLength() < wholeWord.second) {
                    tooLong.push_back(wholeWord.first);
                    again = true;
                    break;
                }
                wholeWord = { -1, -1 };
                SpanLine spanLine;
                spanLine.start = span.toText(paragraphStart + line.textStart());
                const qreal bottom = top + line.height();
                const bool shown = paneHeight <= 0 || bottom + margin <= paneHeight;
                const qsizetype end = line.textStart() + line.textLength();
                if (format.bookTypography && end > 0 && text.at(end - 1) == QChar(SoftHyphen)) {
                    ++hyphenRun;
                    const auto [wordStart, wordEnd] = wordAround(text, end - 1);
                    // Only a word whose every soft hyphen is a mark of the span's can be kept
                    // whole, and one that is longer than the line cannot.
                    const bool canKeepWhole = wordStart > line.textStart() && !holds(tooLong, wordStart)
                        && span.marksIn(paragraphStart + wordStart, paragraphStart + wordEnd)
                            == text.mid(wordStart, wordEnd - wordStart).count(QChar(SoftHyphen));
                    if (canKeepWhole && (hyphenRun > longestHyphenRun || holds(forcedWhole, wordStart))) {
                        // Ended before the word, as it ends once the word is whole; the lines
                        // after follow on from there.
                        keptWhole.emplace_back(paragraphStart + wordStart, paragraphStart + wordEnd);
                        line.setLineWidth(line.cursorToX(int(wordStart)));
                        wholeWord = { wordStart, wordEnd };
                        hyphenRun = 0;
                        runWords.clear();
                    } else if (hyphenRun > longestHyphenRun && shown && !runWords.empty()) {
                        // Too long a run that this line cannot end: an earlier line of it does.
                        forcedWhole.push_back(runWords.back());
                        again = true;
                        break;
                    } else {
                        if (canKeepWhole) {
                            runWords.push_back(wordStart);
                            broken = { wordStart, wordEnd };
                        }
                        if (wordStart > line.textStart())
                            spanLine.brokenWordStart = span.toText(paragraphStart + wordStart);
                    }
                } else {
                    hyphenRun = 0;
                    runWords.clear();
                }
                top += advanceToNextLine(line);
                spanLine.bottom = bottom;
                result.lines.push_back(spanLine);
                if (!shown)
                    ++overflowing;
            }
            layout.endLayout();
            // A paragraph's last line holds more than the end of a word broken on the line
            // before, and the punctuation after it ("из-/раз.", "плен-/ница –"): that word is
            // kept whole, and goes down whole.
            const bool paragraphEnds = paragraphEnd < laidOut.size() || endsParagraph;
            const auto isLetterOrNumber = [](QChar c) { return c.isLetterOrNumber(); };
            if (!again && laidOutWhole && paragraphEnds && format.bookTypography && brokenBefore.first >= 0
                && lastLineStart > brokenBefore.first && lastLineStart < brokenBefore.second
                && std::none_of(text.begin() + brokenBefore.second, text.end(), isLetterOrNumber)) {
                forcedWhole.push_back(brokenBefore.first);
                again = true;
            }
        }
        // The next paragraph starts at the foot of this one's last line.
        if (result.lines.size() > linesBefore)
            top = result.lines.back().bottom;
        // A paragraph's last line ends no word broken at a mark of the span's.
        hyphenRun = 0;
        if (paragraphEnd >= laidOut.size())
            break;
        paragraphStart = paragraphEnd + paragraphBreakLength(laidOut, paragraphEnd);
    }

    for (auto word = keptWhole.rbegin(); word != keptWhole.rend(); ++word)
        span = span.withoutMarksIn(word->first, word->second);
    result.span = std::move(span);
    return result;
}
