/*
 * Checks that a long text is cut into pages that each fill a display pane without overflowing it.
 * The measurer takes a text source and a start and answers with the length of the page there; the
 * tests feed each answer back as the next start, until a length of zero marks the end of the text.
 * Some tests show each page in a real pane and look at its lines, while others use text sources
 * that record how much was read or waited for. The texts come from seeded generators, so a failing
 * page can be measured again.
 */
#include "reader/display_pane.h"
#include "reader/page_measurer.h"
#include "reader/page_store.h"
#include "reader/text_source.h"

#include <QAbstractTextDocumentLayout>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace {

// A display pane's size in pixels for a screen, as the book lays it out: half the screen's
// width and all its height, less 800 twips each, at 15 twips per pixel.
QSize paneSizeForScreen(QSize screen)
{
    // Sizes stay in twips until the last step, as 800 twips is not a whole number of pixels. For a
    // screen 1024 wide: 15360 twips, halved 7680, less 800 is 6880, and 6880 / 15 drops its
    // fraction to give 458.
    constexpr int twipsPerPixel = 15;
    const int width = screen.width() * twipsPerPixel / 2 - 800;
    const int height = screen.height() * twipsPerPixel - 800;
    return QSize(width / twipsPerPixel, height / twipsPerPixel);
}

// Fields not set here keep the defaults of PaneFormat. A test that needs bookTypography sets it on
// the result.
PaneFormat formatFor(const QString &family, double pointSize, QSize pane)
{
    PaneFormat format;
    format.fontFamily = family;
    format.fontPointSize = pointSize;
    format.paneSize = pane;
    return format;
}

// Lines that the pane ends with the hyphen of a broken word: how many, and most in a row.
// Lines ending in a hyphen, counted on from `runBefore` such lines in a row before the pane's.
struct HyphenLines {
    int count = 0;
    // Includes the lines carried in from the pane before: with runBefore 2 and a hyphen on the
    // first line it is 3 at once. A run that ended with the pane before is not counted again here.
    int longestRun = 0;
    // Handed to the next call as runBefore. It is 0 when the pane's last line ends without a
    // hyphen, and runBefore itself when the pane has no lines.
    int runAtEnd = 0;
};
HyphenLines linesEndingInAHyphen(const DisplayPane &pane, int runBefore)
{
    HyphenLines lines;
    int run = runBefore;
    // Walks the layout as it stands and does not ask for one, so the pane must have its page set
    // and laid out before the call.
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // Positions count from the start of the block. The character looked at is the soft
            // hyphen, the last one of a line broken at it. An empty block gives end 0, and the
            // check for that keeps at(-1) from being called.
            const qsizetype end = line.textStart() + line.textLength();
            const bool hyphen = end > 0 && block.text().at(end - 1) == QChar(0x00AD);
            lines.count += hyphen;
            run = hyphen ? run + 1 : 0;
            lines.longestRun = std::max(lines.longestRun, run);
        }
    }
    lines.runAtEnd = run;
    return lines;
}

const QSize Pane1024x768 = paneSizeForScreen(QSize(1024, 768)); // 458 x 714
const QSize Pane1920x1080 = paneSizeForScreen(QSize(1920, 1080)); // 906 x 1026

// Bulgarian prose made up from a fixed word list; the same seed gives the same text.
class ProseMaker {
public:
    explicit ProseMaker(quint32 seed)
        : m_random(seed)
    {
    }

    QString words(int count)
    {
        // Split at spaces, so a name of two words is drawn as two, while punctuation and the inner
        // hyphen stay with their words.
        static const QStringList words
            = QStringLiteral("и на се да в не че от по за той тя как беше още като му си когато ще нощта "
                             "Марко Огнянов Рада Соколов Боримечката чорбаджи Мичо Бяла черква манастир "
                             "игото хайдутин планината селото вечерта къщата вратата думите гласът пътят "
                             "заговорничество въстание учителка приказваше отговори погледна мълчаливо "
                             "Господи! Какво? Защо, братко? така-така; слънцето огромната Стара планина")
                  .split(QLatin1Char(' '));
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << words.at(int(m_random.bounded(words.size())));
        return out.join(QLatin1Char(' '));
    }

    QString paragraphs(int count, int minWords, int maxWords)
    {
        QStringList out;
        // The length is drawn before the words are. Both bounds can occur: for 5 and 120,
        // bounded(116) gives 0 to 115, and so 5 to 120 words.
        for (int i = 0; i < count; ++i)
            out << words(minWords + int(m_random.bounded(maxWords - minWords + 1))) + QLatin1Char('.');
        // No line feed follows the last paragraph, so callers add one where more text is to begin
        // a new paragraph.
        return out.join(QLatin1Char('\n'));
    }

private:
    // Each word and each paragraph length drawn moves this on, so a text depends on all the draws
    // before it: adding a row in the middle of a data table changes the texts drawn after it.
    QRandomGenerator m_random;
};

// Repeats a word of 39 letters until it is long enough and cuts the surplus: for 60, two copies
// make 78 letters and the first 60 are kept. There is no space in it, so a line can't end between
// words.
QString longWord(int length)
{
    QString word;
    const QString letters = QStringLiteral("непротивоконституционствувателствувайте");
    while (word.size() < length)
        word += letters;
    return word.left(length);
}

// A bit of everything: paragraphs long and short, blank lines, tabs and an overlong word.
QString mixedText()
{
    // Seeded anew on each call, so that the rows and tests using this text are independent of what
    // others have drawn.
    ProseMaker prose(7);
    return prose.paragraphs(6, 5, 120) + QStringLiteral("\n\n\n") + QStringLiteral("\tГлава втора\n\t\tI.\n")
        + prose.paragraphs(4, 40, 200) + QLatin1Char(' ') + longWord(400) + QLatin1Char(' ') + prose.words(60)
        + QStringLiteral("\n\n") + prose.paragraphs(8, 1, 30);
}

// Counts lines after wrapping, not paragraphs. Qt lays out a document lazily, so without the
// forced layout blocks further down could still report no lines.
int linesShown(DisplayPane &pane)
{
    QTextDocument *document = pane.document();
    document->documentLayout()->documentSize(); // lays out every block
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

// Records what the measurer reads, to show that a page reads only a bounded window.
class CountingTextSource final : public TextSource {
public:
    explicit CountingTextSource(QString text)
        : m_source(std::move(text))
    {
    }
    qsizetype length() const override { return m_source.length(); }
    QString window(qsizetype from, qsizetype count) const override
    {
        // A window reaching past the end counts with the part that exists: 500 characters asked
        // for at 300 before the end count as 300. Text read twice is counted twice, so the total
        // is the cost of reading and not the span covered.
        m_read += std::min(count, length() - from);
        return m_source.window(from, count);
    }
    // Sets the count back to 0 as it returns it, so each page is charged with its own reads.
    qsizetype takeRead() const { return std::exchange(m_read, 0); }

private:
    StringTextSource m_source;
    mutable qsizetype m_read = 0;
};

// A text that arrives as it is asked for, as a file still being read does: a window or an
// extent waits for the text up to its end, the whole length for all of it. It records how far
// the text had to arrive, and each ask for the whole length.
class ArrivingTextSource final : public TextSource {
public:
    explicit ArrivingTextSource(QString text)
        : m_text(std::move(text))
    {
    }
    // Records the ask but still answers with the real size, so the cutting goes on to the end and
    // the test can report the faults afterwards.
    qsizetype length() const override
    {
        m_faults << QStringLiteral("asked for the whole length");
        return m_text.size();
    }
    QString window(qsizetype from, qsizetype count) const override
    {
        // Goes through extent so that reading text moves the arrival mark just as waiting for it
        // does.
        extent(from + count);
        return m_text.mid(from, count);
    }
    qsizetype extent(qsizetype upTo) const override
    {
        // The mark moves forward and stops at the text's end. With 5000 characters arrived,
        // extent(3000) returns 3000 and leaves the mark at 5000.
        m_arrived = std::max(m_arrived, std::min(upTo, m_text.size()));
        return std::min(upTo, m_text.size());
    }
    // Compares with the mark without moving it: asking whether text is there is not waiting for
    // it.
    bool hasArrived(qsizetype upTo) const override { return upTo <= m_arrived; }
    qsizetype arrived() const { return m_arrived; }
    QStringList faults() const { return m_faults; }

private:
    QString m_text;
    mutable qsizetype m_arrived = 0;
    mutable QStringList m_faults;
};

} // namespace

// QTest runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once for each row.
class TestPageMeasurer : public QObject {
    Q_OBJECT

private slots:
    void pagesFitAndCoverTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("pointSize");
        QTest::addColumn<QSize>("pane");
        QTest::addColumn<bool>("bookTypography");

        const QSize small = Pane1024x768;
        const QSize large = Pane1920x1080;
        const QString arial = QStringLiteral("Arial");
        // Shared by the rows below, which draw from it in turn; the book rows have a generator of
        // their own, so a plain row can be added without changing them.
        ProseMaker prose(1);

        QTest::newRow("short text") << QStringLiteral("Под игото.") << arial << 14.25 << small << false;
        QTest::newRow("long paragraphs")
            << prose.paragraphs(12, 150, 250) << arial << 14.25 << small << false;
        QTest::newRow("paragraph longer than a page")
            << prose.words(1500) << arial << 14.25 << small << false;
        QTest::newRow("words longer than a line and a page")
            << prose.words(50) + QLatin1Char(' ') + longWord(60) + QLatin1Char(' ') + prose.words(30)
                + QLatin1Char('\n') + longWord(5000) + QLatin1Char(' ') + prose.words(40)
            << arial << 14.25 << small << false;
        // The run of 70 line feeds has to cross a page end: in a pane 714 pixels high they would
        // fit on one page only with lines of about 10 pixels, less than 14.25 points take. Blank
        // lines also open and close the text, where they could easily be lost.
        QTest::newRow("runs of empty lines")
            << QStringLiteral("\n\n") + prose.paragraphs(3, 20, 60) + QStringLiteral("\n\n")
                + prose.paragraphs(2, 20, 60) + QString(5, QLatin1Char('\n')) + prose.paragraphs(3, 20, 60)
                + QString(70, QLatin1Char('\n')) + prose.paragraphs(3, 20, 60) + QString(3, QLatin1Char('\n'))
            << arial << 14.25 << small << false;
        // Tabs stand at the start of a line, between words, 25 in a row and alone on a line, as a
        // tab's width depends on where in the line it falls.
        const QString tabs = QStringLiteral("\t") + prose.words(80) + QStringLiteral("\n\t\tа)\t")
            + prose.words(10) + QStringLiteral("\tб)\t") + prose.words(10) + QLatin1Char('\n')
            + QString(25, QLatin1Char('\t')) + prose.words(40) + QStringLiteral("\n\t\n")
            + prose.paragraphs(10, 20, 80).replace(QStringLiteral(" и "), QStringLiteral("\tи\t"));
        QTest::newRow("tabs") << tabs << arial << 14.25 << small << false;
        QString verse;
        for (int stanza = 0; stanza < 20; ++stanza)
            verse += prose.paragraphs(4, 3, 7).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
                + QStringLiteral("\r\n\r\n");
        // The CR LF pairs are turned back into line feeds before the row is stored, so the
        // measurer sees "\n" alone. Each stanza is four short lines and a blank one, which leaves
        // pages with few characters for their height.
        QTest::newRow("verse with CR LF line ends, decoded") << verse.replace(QStringLiteral("\r\n"),
            QStringLiteral("\n")) << arial << 14.25 << small << false;
        // Characters that make an index into the text differ from a place where it may be cut:
        // U+1D538 takes two QChars, the accent U+0301 belongs to the letter before it, and U+2028
        // ends a line without ending the paragraph. Soft hyphens already in the text are here too.
        QTest::newRow("odd characters")
            << prose.paragraphs(5, 30, 90)
                   .replace(QStringLiteral(" на "), QStringLiteral(" на\u00a0"))
                   .replace(QStringLiteral("чорбаджи"), QStringLiteral("чор\u00adба\u00adджи"))
                   .replace(QStringLiteral(" си "), QStringLiteral(" сѝ \U0001D538\u200b"))
                   .replace(QStringLiteral(" ще "), QStringLiteral(" ще\u2028"))
                   .replace(QStringLiteral(" беше "), QStringLiteral(" бе\u0301ше\r"))
            << arial << 14.25 << small << false;
        // 24 characters repeated 600 times make 14400. A page holds far more of these than of
        // prose, so a guess at its length from average letter widths falls short.
        QTest::newRow("narrow letters, denser than an average page")
            << QStringLiteral("ili, i! ll.\til lil: il; ").repeated(600) << arial << 14.25 << small << false;
        // Cut inside a word, the page shown alone loses the kerning with the letter after it,
        // and its last line no longer fits: the page must end a line earlier.
        QTest::newRow("page ending inside a kerned word") << QStringLiteral(
            "циментиране хлъзнала огражданяваното облещванията гълташ десетарката осоляващото "
            "изстъргвало поместилият поразкарвалия. овчарства, набичваният")
                                                          << arial << 30.0 << QSize(300, 200) << false;

        const QString mixed = mixedText();
        // Where a family is not installed, Qt's font matching puts another in its place, so the
        // row still runs, with that font's measures.
        for (const QString &family : { arial, QStringLiteral("Times New Roman"), QStringLiteral("Courier"),
                 QStringLiteral("Velarion Negative Leading") }) {
            for (const double size : { 6.0, 14.0, 30.0 })
                QTest::addRow("mixed, %s %g pt", qPrintable(family), size)
                    << mixed << family << size << small << false;
        }
        QTest::newRow("mixed, Arial 14.25 pt, 1920 x 1080") << mixed << arial << 14.25 << large << false;
        QTest::newRow("mixed, Times New Roman 30 pt, 1920 x 1080")
            << mixed << QStringLiteral("Times New Roman") << 30.0 << large << false;
        QTest::newRow("long paragraphs, Courier 6 pt, 1920 x 1080")
            << prose.paragraphs(40, 100, 300) << QStringLiteral("Courier") << 6.0 << large << false;

        // Justified and hyphenated: the same promises, with pages that end inside a word.
        ProseMaker bookProse(2);
        QTest::newRow("book: long paragraphs")
            << bookProse.paragraphs(12, 150, 250) << arial << 14.25 << small << true;
        QTest::newRow("book: words longer than a line and a page")
            << bookProse.words(50) + QLatin1Char(' ') + longWord(60) + QLatin1Char(' ') + bookProse.words(30)
                + QLatin1Char('\n') + longWord(5000) + QLatin1Char(' ') + bookProse.words(40)
            << arial << 14.25 << small << true;
        QTest::newRow("book: page ending inside a kerned word") << QStringLiteral(
            "циментиране хлъзнала огражданяваното облещванията гълташ десетарката осоляващото "
            "изстъргвало поместилият поразкарвалия. овчарства, набичваният")
                                                                << arial << 30.0 << QSize(300, 200) << true;
        // Runs without spaces longer than a line, of words joined by other characters than
        // spaces: broken where a line ends, not hyphenated into a ladder of hyphens.
        QString joinedWords;
        // The pattern is 30 characters long, so cutting at 86 and 421 ends both runs inside a
        // word. Underscores join the words, and Latin letters stand among the Cyrillic. The
        // paragraphs after each line bring ordinary words and spaces back between the runs.
        for (int i = 0; i < 3; ++i)
            joinedWords += QStringLiteral("Виж %1 и още %2 край.\n")
                               .arg(QStringLiteral("литература_Literature_планина_").repeated(4).left(86),
                                   QStringLiteral("литература_Literature_планина_").repeated(15).left(421))
                + bookProse.paragraphs(2, 20, 60) + QLatin1Char('\n');
        QTest::newRow("book: runs of words joined without spaces, Arial 30 pt")
            << joinedWords << arial << 30.0 << small << true;
        for (const QString &family : { arial, QStringLiteral("Times New Roman"), QStringLiteral("Courier"),
                 QStringLiteral("Velarion Negative Leading") }) {
            for (const double size : { 6.0, 14.0, 30.0 })
                QTest::addRow("book: mixed, %s %g pt", qPrintable(family), size)
                    << mixed << family << size << small << true;
            // The larger pane is tried at one size for each family, on top of the three sizes in
            // the small one.
            QTest::addRow("book: mixed, %s 14 pt, 1920 x 1080", qPrintable(family))
                << mixed << family << 14.0 << large << true;
        }
    }

    // The invariants of page cutting, checked in a real pane: every page shows in full, none
    // could take one more line, and the pages put together give back the text.
    void pagesFitAndCoverTheText()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(double, pointSize);
        QFETCH(QSize, pane);
        QFETCH(bool, bookTypography);

        PaneFormat format = formatFor(family, pointSize, pane);
        format.bookTypography = bookTypography;
        const StringTextSource source(text);
        PageMeasurer measurer(format);
        DisplayPane display;
        display.setFormat(format);
        display.show();
        // Pages are judged by how the pane really lays them out, so nothing is checked until its
        // window is on screen. If it doesn't appear in time, the test fails here and not with a
        // misleading page error.
        QVERIFY(QTest::qWaitForWindowExposed(&display));

        PageStore store;
        int hyphenLines = 0;
        int hyphenRun = 0; // over the page turns too
        while (store.takenEnd() < source.length()) {
            const qsizetype start = store.takenEnd();
            // A page starts where the store says the last one ended. The check that follows also
            // keeps the loop finite: a length of 0 before the end of the text would leave takenEnd
            // unmoved.
            const qsizetype length = measurer.pageLength(source, start);
            QVERIFY2(length > 0 && start + length <= source.length(),
                qPrintable(QStringLiteral("page %1 at %2: length %3")
                               .arg(store.TakenCount() + 1)
                               .arg(start)
                               .arg(length)));
            // From here on takenEnd is the start of the next page, which is why start was kept.
            // The number returned counts from 1.
            const int number = store.take(length);
            const PageCheck check = checkPage(display, source, start, length);
            // Reads the lines that checkPage left in the pane, so it must come after it and before
            // the next page is shown.
            const HyphenLines hyphens = linesEndingInAHyphen(display, hyphenRun);
            hyphenLines += hyphens.count;
            hyphenRun = hyphens.runAtEnd;
            // Three hyphens in a row are allowed, four are not. If the page before ended with two
            // and this one begins with two, the run is 4 and this page fails.
            QVERIFY2(hyphens.longestRun <= 3,
                qPrintable(QStringLiteral("page %1 has %2 lines in a row ending in a hyphen")
                               .arg(number)
                               .arg(hyphens.longestRun)));
            QVERIFY2(check.fits, qPrintable(QStringLiteral("page %1 overflows its pane").arg(number)));
            QVERIFY2(
                check.isLongest, qPrintable(QStringLiteral("page %1 could take one more line").arg(number)));
        }
        // Asked at the very end of the text, the measurer must answer 0, which callers take as the
        // sign to stop.
        QCOMPARE(measurer.pageLength(source, store.takenEnd()), qsizetype(0));
        // Keeps the limit on runs from passing merely because no word was hyphenated at all.
        if (bookTypography)
            QVERIFY2(hyphenLines > 0, "no line was broken inside a word");

        // Read back by the start and length of each stored page, so a gap or an overlap in the
        // store would show as well as a wrong length.
        QString joined;
        for (int n = 1; n <= store.TakenCount(); ++n)
            joined += source.window(store.page(n).start, store.page(n).length);
        QCOMPARE(joined, text);
    }

    void textEndingOnAnEvenPage()
    {
        // The text cut off where its fourth page ends gives the same four pages, and no more.
        const PaneFormat format = formatFor(QStringLiteral("Arial"), 14.25, Pane1024x768);
        PageMeasurer measurer(format);
        const QString whole = ProseMaker(3).paragraphs(30, 30, 200);
        QList<qsizetype> lengths;
        qsizetype end = 0;
        for (int n = 0; n < 4; ++n) {
            // The temporary source is gone after this statement, so a measurer must not go back to
            // it in a later call.
            lengths << measurer.pageLength(StringTextSource(whole), end);
            end += lengths.back();
        }
        // With no text left after the fourth page, the cut text would equal the whole and the
        // comparison would show nothing.
        QVERIFY(end < whole.size());

        const StringTextSource cut(whole.left(end));
        qsizetype start = 0;
        for (const qsizetype length : lengths) {
            // The fourth page now ends with the text instead of being followed by more. Its length
            // must be the same, so text beyond a page's end must not change where it ends.
            QCOMPARE(measurer.pageLength(cut, start), length);
            start += length;
        }
        QCOMPARE(measurer.pageLength(cut, start), qsizetype(0));
    }

    void lineTallerThanThePane()
    {
        // Every page still holds a line, so the cutting moves on through the text.
        const PaneFormat format = formatFor(QStringLiteral("Times New Roman"), 30, QSize(200, 30));
        const QString text = ProseMaker(4).paragraphs(3, 5, 20);
        const StringTextSource source(text);
        PageMeasurer measurer(format);
        DisplayPane pane;
        pane.setFormat(format);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));

        qsizetype start = 0;
        while (start < source.length()) {
            const qsizetype length = measurer.pageLength(source, start);
            QVERIFY(length > 0);
            pane.setPageText(source.window(start, length));
            // Exactly one: at least one for progress, and no second, as even the first does not
            // fit.
            QCOMPARE(linesShown(pane), 1);
            start += length;
        }
        QCOMPARE(start, source.length());
    }

    void readsOnlyAWindowAroundThePage_data()
    {
        QTest::addColumn<QString>("text");
        ProseMaker prose(5);
        // The line feed at the end keeps the last paragraph of one copy apart from the first of
        // the next.
        const QString chapter = prose.paragraphs(40, 20, 200) + QLatin1Char('\n');
        QTest::newRow("many paragraphs") << chapter.repeated(150);
        // With no paragraph break to stop at, reading to the end of the paragraph would mean
        // reading the whole text.
        QTest::newRow("one huge paragraph") << prose.words(250000);
    }

    // What a page costs must not grow with the text or with how far into it the page lies.
    void readsOnlyAWindowAroundThePage()
    {
        QFETCH(QString, text);
        // The words are drawn at random, so the size is checked: it must be large enough for a
        // read of the whole text to break the limit below, and for the third start to lie inside
        // it.
        QVERIFY(text.size() > 1'000'000);
        const CountingTextSource source(text);
        PageMeasurer measurer(formatFor(QStringLiteral("Arial"), 14.25, Pane1024x768));

        // The beginning, the middle and a place near the end. The middle may fall inside a word or
        // paragraph, and the last start still has 200000 characters after it, so the end of the
        // text does not cut its page short.
        for (const qsizetype start : { qsizetype(0), text.size() / 2, text.size() - 200'000 }) {
            const qsizetype length = measurer.pageLength(source, start);
            const qsizetype read = source.takeRead();
            // A page of 1200 characters may cost up to 9600 read, repeated reads included. The
            // limit follows the page and not the text.
            QVERIFY2(length > 0 && read <= 8 * length,
                qPrintable(QStringLiteral("at %1: page %2, read %3").arg(start).arg(length).arg(read)));
        }
    }

    void waitsOnlyForTheTextAPageNeeds()
    {
        // Pages of a text still arriving are the pages of the whole text, and each waits only for
        // the text around it, never for the whole file.
        ProseMaker prose(8);
        const QString text = prose.paragraphs(30, 5, 120) + QLatin1Char('\n') + prose.words(3000);
        const ArrivingTextSource arriving(text);
        const StringTextSource whole(text);
        PageMeasurer measurer(formatFor(QStringLiteral("Arial"), 14.25, Pane1024x768));
        qsizetype start = 0;
        int pages = 0;
        for (;; ++pages) {
            const qsizetype length = measurer.pageLength(arriving, start);
            // One measurer serves both sources in turn, so what it learns from one must not leak
            // into the answer for the other. At the end both have to give 0.
            QCOMPARE(length, measurer.pageLength(whole, start));
            if (length == 0)
                break;
            // The floor of 1000 leaves room for short pages, such as the last: a page of 300 may
            // wait for 8000 characters past its start, one of 1500 for 12000.
            QVERIFY2(arriving.arrived() <= start + 8 * std::max<qsizetype>(length, 1000),
                qPrintable(QStringLiteral("page at %1 of %2 waited up to %3")
                               .arg(start)
                               .arg(length)
                               .arg(arriving.arrived())));
            start += length;
        }
        QCOMPARE(start, text.size());
        // Pages are counted without the final 0, and there must be enough of them for the limit to
        // have been tested well before the end.
        QVERIFY(pages > 3);
        QVERIFY2(arriving.faults().isEmpty(), qPrintable(arriving.faults().join(QLatin1Char('\n'))));
    }

    void changingTheFormatMeasuresAnew()
    {
        const StringTextSource source(mixedText());
        const PaneFormat large = formatFor(QStringLiteral("Times New Roman"), 30, Pane1024x768);
        PageMeasurer measurer(formatFor(QStringLiteral("Arial"), 6, Pane1920x1080));
        // Measuring first gives the measurer the chance to keep something from the old format,
        // which setFormat must then discard.
        const qsizetype before = measurer.pageLength(source, 0);
        measurer.setFormat(large);
        // A measurer made with the new format is the reference: nothing of the old one may show.
        QCOMPARE(measurer.pageLength(source, 0), PageMeasurer(large).pageLength(source, 0));
        // Larger letters in a smaller pane must give a shorter page; otherwise the comparison
        // above could hold although the format had no effect.
        QVERIFY(measurer.pageLength(source, 0) < before);
    }
};

// Starts a GUI application, which fonts and windows need. The moc output is included after the
// class, as Q_OBJECT stands in a source file and the generated code needs the full definition.
QTEST_MAIN(TestPageMeasurer)
#include "tst_page_measurer.moc"
