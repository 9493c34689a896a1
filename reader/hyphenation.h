#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

struct _HyphenDict;

// The mark of a break point in laid-out text: shown as a hyphen only where a line breaks at it.
constexpr char16_t SoftHyphen = u'\u00AD';

// Runs without spaces longer than this are never hyphenated: no word is that long, and such a run
// (an address, words joined by other characters, a scrambled line) is broken where a line ends,
// with no hyphen. The layout reads this far around a span's ends to know the run it cuts.
constexpr qsizetype longestHyphenatedRun = 64;

// The first and past-last position of the word (a run of non-space characters) that holds
// position `at` of `text`.
std::pair<qsizetype, qsizetype> wordAround(QStringView text, qsizetype at);

// Where Bulgarian words may be broken at a line's end, by Debian's hyphenation patterns.
// Only words that a reader expects broken are: words of 5 letters or more of the modern Bulgarian
// alphabet alone (not ѣ, ѫ, ы, э, no Latin letter, no stress mark), with at least 2 letters before
// and 2 after every break. Latin words, words joined to a number, and anything
// in a web or mail address are never broken.
// A dictionary that cannot be read gives no break points: the text is then laid out unbroken.
class Hyphenator {
public:
    static QString bulgarianDictionaryPath();
    // Loaded once, on first use.
    static const Hyphenator &bulgarian();

    explicit Hyphenator(const QString &dictionaryPath);
    ~Hyphenator();
    Hyphenator(const Hyphenator &) = delete;
    Hyphenator &operator=(const Hyphenator &) = delete;

    bool isLoaded() const { return m_dictionary != nullptr; }

    // Positions in `word` before which it may be broken, ascending; empty for a word that may not.
    QList<qsizetype> wordBreaks(QStringView word) const;
    // Positions in `text` before which a line may be broken inside a word, ascending.
    QList<qsizetype> textBreaks(QStringView text) const;

private:
    void appendWordBreaks(QStringView word, qsizetype offset, QList<qsizetype> &breaks) const;

    _HyphenDict *m_dictionary = nullptr;
};

// A span of text as the layout sees it: a soft hyphen (U+00AD) before every break point, which
// the layout may turn into a visible hyphen at a line's end, and no-break spaces where a line may
// not break at a space. The text itself never holds them; positions map both ways, so pages are
// cut in the laid-out span and stored in the text.
class HyphenatedSpan {
public:
    HyphenatedSpan() = default;
    // `breaks`: positions in `text`, ascending, after its start; one at its end adds a trailing mark.
    // `gluedSpaces`: positions of spaces in `text` that are laid out as no-break spaces.
    HyphenatedSpan(
        const QString &text, const QList<qsizetype> &breaks, const QList<qsizetype> &gluedSpaces = {});

    const QString &laidOut() const { return m_laidOut; }
    bool isEmpty() const { return m_laidOut.isEmpty(); }
    // The break points, as positions in the text.
    const std::vector<qsizetype> &breaks() const { return m_breaks; }
    // The spaces laid out as no-break spaces, as positions in the text.
    const QList<qsizetype> &gluedSpaces() const { return m_gluedSpaces; }
    // The span without the soft hyphens that stand in [laidOutFrom, laidOutTo).
    HyphenatedSpan withoutMarksIn(qsizetype laidOutFrom, qsizetype laidOutTo) const;
    // How many of the span's soft hyphens stand in [laidOutFrom, laidOutTo).
    qsizetype marksIn(qsizetype laidOutFrom, qsizetype laidOutTo) const;
    // The position in the text of a position in the laid-out span; a position just after a
    // soft hyphen (where a broken line ends) maps to the break point itself.
    qsizetype toText(qsizetype laidOutPosition) const;
    // The position in the laid-out span of a position in the text: after any soft hyphen there,
    // so that a line starting at it starts with the word's next letter.
    qsizetype toLaidOut(qsizetype textPosition) const;

private:
    QString m_text;
    QString m_laidOut;
    std::vector<qsizetype> m_breaks; // in the text
    std::vector<qsizetype> m_marks; // where the soft hyphens stand in the laid-out span
    QList<qsizetype> m_gluedSpaces; // in the text
};

// The spaces of `text` before a dash that follows a word ("пленница – нейната"): a line may not
// start with such a dash, which stays with the word before it. `before` and `after` as for
// hyphenatedSpan().
QList<qsizetype> spacesBeforeDashes(
    const QString &text, const QString &before = {}, const QString &after = {});

// `text` with the soft hyphens of `hyphenator`'s break points, and its spaces before dashes glued. `before`
// and `after` are the parts of the words that `text` cuts at its ends: those words break as whole ones, a
// break where the text ends inside a word gets its soft hyphen (the hyphen of a broken line), and none goes
// before the first letter.
HyphenatedSpan hyphenatedSpan(
    const Hyphenator &hyphenator, const QString &text, const QString &before = {}, const QString &after = {});
