#include "reader/hyphenation.h"

#include <hyphen.h>

#include <QFile>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr qsizetype shortestBrokenWord = 5;
constexpr int lettersBeforeBreak = 2;
constexpr int lettersAfterBreak = 2;
// libhyphen leaves longer words unbroken anyway; no Bulgarian word comes near it.
constexpr qsizetype longestWordBytes = 99;

// The 30 letters of the modern Bulgarian alphabet, in lower case: а to я without ы and э. The
// patterns know no others; a word with ѣ, ѫ, ы or э, or with a Latin letter, is of another
// spelling or language, and their guesses at it would break it where no reader expects.
bool isModernBulgarian(char16_t lower)
{
    return lower >= u'а' && lower <= u'я' && lower != u'ы' && lower != u'э';
}

// A web or mail address stays whole, even where it holds Cyrillic words.
bool looksLikeAddress(QStringView token)
{
    return token.contains(u"://") || token.startsWith(u"www.", Qt::CaseInsensitive) || token.contains(u'@');
}

} // namespace

QString Hyphenator::bulgarianDictionaryPath() { return QStringLiteral("/usr/share/hyphen/hyph_bg_BG.dic"); }

const Hyphenator &Hyphenator::bulgarian()
{
    static const Hyphenator hyphenator(bulgarianDictionaryPath());
    return hyphenator;
}

Hyphenator::Hyphenator(const QString &dictionaryPath)
{
    const QByteArray path = QFile::encodeName(dictionaryPath);
    m_dictionary = hnj_hyphen_load(path.constData());
    // The patterns are matched on bytes in the dictionary's own encoding; only UTF-8 is read here.
    if (m_dictionary && !m_dictionary->utf8) {
        hnj_hyphen_free(m_dictionary);
        m_dictionary = nullptr;
    }
}

Hyphenator::~Hyphenator()
{
    if (m_dictionary)
        hnj_hyphen_free(m_dictionary);
}

QList<qsizetype> Hyphenator::wordBreaks(QStringView word) const
{
    QList<qsizetype> breaks;
    appendWordBreaks(word, 0, breaks);
    return breaks;
}

void Hyphenator::appendWordBreaks(QStringView word, qsizetype offset, QList<qsizetype> &breaks) const
{
    // Every letter is Cyrillic, two bytes in UTF-8: the word is encoded here, on the stack, as
    // this runs for every word of every page laid out.
    if (!m_dictionary || word.size() < shortestBrokenWord || 2 * word.size() > longestWordBytes)
        return;
    char bytes[longestWordBytes + 1];
    int size = 0;
    for (const QChar letter : word) {
        // The patterns are written in lower case.
        const char16_t lower = letter.toLower().unicode();
        if (!isModernBulgarian(lower))
            return;
        bytes[size++] = char(0xC0 | (lower >> 6));
        bytes[size++] = char(0x80 | (lower & 0x3F));
    }
    bytes[size] = '\0';

    char hyphens[longestWordBytes + 5];
    char **replacements = nullptr;
    int *positions = nullptr;
    int *cuts = nullptr;
    const int failed = hnj_hyphen_hyphenate3(m_dictionary, bytes, size, hyphens, nullptr, &replacements,
        &positions, &cuts, lettersBeforeBreak, lettersAfterBreak, 0, 0);
    if (replacements) {
        // Non-standard breaks (that change letters) are not taken: the text must stay as it is.
        for (int i = 0; i < size; ++i)
            std::free(replacements[i]);
        std::free(replacements);
        std::free(positions);
        std::free(cuts);
        return;
    }
    if (failed)
        return;
    // For a UTF-8 dictionary the marks come one per letter: an odd mark after letter i allows a
    // break before letter i + 1.
    for (qsizetype i = lettersBeforeBreak - 1; i + lettersAfterBreak < word.size(); ++i) {
        if (hyphens[i] & 1)
            breaks.append(offset + i + 1);
    }
}

QList<qsizetype> Hyphenator::textBreaks(QStringView text) const
{
    QList<qsizetype> breaks;
    if (!m_dictionary)
        return breaks;
    const qsizetype size = text.size();
    qsizetype tokenStart = 0;
    while (tokenStart < size) {
        while (tokenStart < size && text[tokenStart].isSpace())
            ++tokenStart;
        qsizetype tokenEnd = tokenStart;
        while (tokenEnd < size && !text[tokenEnd].isSpace())
            ++tokenEnd;
        if (tokenEnd - tokenStart <= longestHyphenatedRun
            && !looksLikeAddress(text.mid(tokenStart, tokenEnd - tokenStart))) {
            qsizetype wordStart = tokenStart;
            while (wordStart < tokenEnd) {
                while (wordStart < tokenEnd && !text[wordStart].isLetter())
                    ++wordStart;
                // A combining mark (a stress accent) belongs to its word, which the patterns
                // do not know with it.
                qsizetype wordEnd = wordStart;
                while (wordEnd < tokenEnd && (text[wordEnd].isLetter() || text[wordEnd].isMark()))
                    ++wordEnd;
                // Letters joined to a number ("5кг", "XIV-ти") belong to it.
                const bool joinedToNumber = (wordStart > tokenStart && text[wordStart - 1].isDigit())
                    || (wordEnd < tokenEnd && text[wordEnd].isDigit());
                if (wordEnd > wordStart && !joinedToNumber)
                    appendWordBreaks(text.mid(wordStart, wordEnd - wordStart), wordStart, breaks);
                wordStart = wordEnd;
            }
        }
        tokenStart = tokenEnd;
    }
    return breaks;
}

std::pair<qsizetype, qsizetype> wordAround(QStringView text, qsizetype at)
{
    qsizetype start = at;
    while (start > 0 && !text[start - 1].isSpace())
        --start;
    qsizetype end = at;
    while (end < text.size() && !text[end].isSpace())
        ++end;
    return { start, end };
}

HyphenatedSpan::HyphenatedSpan(
    const QString &text, const QList<qsizetype> &breaks, const QList<qsizetype> &gluedSpaces)
    : m_text(text)
    , m_gluedSpaces(gluedSpaces)
{
    if (breaks.isEmpty()) {
        m_laidOut = text; // shared, not copied
    } else {
        m_breaks.assign(breaks.begin(), breaks.end());
        m_marks.reserve(m_breaks.size());
        m_laidOut.reserve(text.size() + qsizetype(m_breaks.size()));
        qsizetype copied = 0;
        for (const qsizetype at : m_breaks) {
            m_laidOut.append(QStringView(text).mid(copied, at - copied));
            m_marks.push_back(m_laidOut.size());
            m_laidOut.append(QChar(SoftHyphen));
            copied = at;
        }
        m_laidOut.append(QStringView(text).mid(copied));
    }
    // A no-break space takes a space's place: positions stay as they are.
    for (const qsizetype at : m_gluedSpaces)
        m_laidOut[toLaidOut(at)] = QChar::Nbsp;
}

HyphenatedSpan HyphenatedSpan::withoutMarksIn(qsizetype laidOutFrom, qsizetype laidOutTo) const
{
    QList<qsizetype> kept;
    for (size_t i = 0; i < m_marks.size(); ++i) {
        if (m_marks[i] < laidOutFrom || m_marks[i] >= laidOutTo)
            kept.append(m_breaks[i]);
    }
    return HyphenatedSpan(m_text, kept, m_gluedSpaces);
}

qsizetype HyphenatedSpan::marksIn(qsizetype laidOutFrom, qsizetype laidOutTo) const
{
    return std::lower_bound(m_marks.begin(), m_marks.end(), laidOutTo)
        - std::lower_bound(m_marks.begin(), m_marks.end(), laidOutFrom);
}

qsizetype HyphenatedSpan::toText(qsizetype laidOutPosition) const
{
    const auto before = std::lower_bound(m_marks.begin(), m_marks.end(), laidOutPosition) - m_marks.begin();
    return laidOutPosition - before;
}

qsizetype HyphenatedSpan::toLaidOut(qsizetype textPosition) const
{
    const auto before = std::upper_bound(m_breaks.begin(), m_breaks.end(), textPosition) - m_breaks.begin();
    return textPosition + before;
}

namespace {

bool isDash(QChar c) { return c == u'\u2013' || c == u'\u2014' || c == u'\u2015'; }

} // namespace

QList<qsizetype> spacesBeforeDashes(const QString &text, const QString &before, const QString &after)
{
    QList<qsizetype> glued;
    const auto charAt = [&](qsizetype at) {
        if (at < 0)
            return before.size() + at >= 0 ? before.at(before.size() + at) : QChar();
        return at < text.size() ? text.at(at)
                                : (at - text.size() < after.size() ? after.at(at - text.size()) : QChar());
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        // A hyphen-minus between spaces stands for a dash in many plain texts.
        const QChar next = charAt(at + 1);
        if (!isDash(c) && !(c == u'-' && (next.isNull() || next.isSpace())))
            continue;
        qsizetype spaces = at;
        while (spaces > 0 && text.at(spaces - 1) == u' ')
            --spaces;
        const QChar word = charAt(spaces - 1);
        if (spaces == at || word.isNull() || word.isSpace())
            continue; // no space before the dash, or no word: the dash opens its paragraph
        for (qsizetype space = spaces; space < at; ++space)
            glued.append(space);
    }
    return glued;
}

HyphenatedSpan hyphenatedSpan(
    const Hyphenator &hyphenator, const QString &text, const QString &before, const QString &after)
{
    const QList<qsizetype> glued = spacesBeforeDashes(text, before, after);
    if (before.isEmpty() && after.isEmpty())
        return HyphenatedSpan(text, hyphenator.textBreaks(text), glued);
    QList<qsizetype> breaks;
    for (const qsizetype at : hyphenator.textBreaks(QString(before + text + after))) {
        const qsizetype inText = at - before.size();
        if (inText > 0 && inText <= text.size())
            breaks.append(inText);
    }
    return HyphenatedSpan(text, breaks, glued);
}
