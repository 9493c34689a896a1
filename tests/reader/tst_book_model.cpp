/*
 * Drives a BookModel through the steps of reading, with no reader window, and checks which pages
 * it shows, stores and numbers. Most tests open a text in a small pane with its first spread
 * taken, then turn, renumber or fast-forward. turnForward() only reports that a new spread is due;
 * the test then takes it with takeSpread(), left page before right. The last tests cover the
 * stored reading state and a load that replaces a running conversion.
 */
#include "reader/book_model.h"
#include "reader/text_source.h"

#include <QSignalSpy>
#include <QTest>

using Turn = BookModel::ForwardTurn;
using FastForward = BookModel::FastForward;

namespace {

// Numbered lines, far more than a small pane holds, so every page is a known stretch of text.
QString numberedLines(int count)
{
    // The number makes every line different, so a line lost or repeated between pages breaks the
    // comparisons with the text.
    QString text;
    for (int n = 1; n <= count; ++n)
        text += QStringLiteral("Ред %1 от книгата.\n").arg(n);
    return text;
}

} // namespace

class TestBookModel : public QObject {
    Q_OBJECT

private:
    // A book of `text` in a small pane, its first spread taken as the reader's timers take it.
    static void openWithFirstSpread(BookModel &book, const QString &text)
    {
        // The pane and the type decide how much text a page holds, so they are set before the
        // first spread is taken.
        book.setPaneSize(QSize(300, 200));
        book.setType(QStringLiteral("Arial"), 12);
        book.master().setText(text);
        book.startFromFirstPage();
        book.renumberPages();
        takeSpread(book);
    }

    static void takeSpread(BookModel &book)
    {
        // The order matters: the right page goes on where the left one ended. One call moves a
        // long text on by two pages, from 2 taken to 4.
        book.selectNextPage();
        book.takeLeftPage();
        book.takeRightPage();
    }

private slots:
    void spreadsTakeTheTextInOrder()
    {
        BookModel book;
        const QString text = numberedLines(200);
        openWithFirstSpread(book, text);
        QCOMPARE(book.pages().TakenCount(), 2);
        // A spread is numbered by its right page, so the first gives 2 and the second 4.
        QCOMPARE(book.numberTheSpread(), std::optional<int>(2));
        QVERIFY(book.showsText());
        // Page 1 starts the text and page 2 goes on where it ends: nothing lost, nothing repeated.
        const BookModel::Spread first = book.spread();
        QVERIFY(!first.left.isEmpty() && !first.right.isEmpty());
        QVERIFY(text.startsWith(first.left + first.right));

        QCOMPARE(book.turnForward(), Turn::TakeSpread);
        takeSpread(book);
        QCOMPARE(book.numberTheSpread(), std::optional<int>(4));
        QVERIFY(text.startsWith(first.left + first.right + book.spread().left + book.spread().right));

        // Back and forward again go over the stored pages, with nothing taken anew.
        QVERIFY(book.turnBack());
        QCOMPARE(book.spread().left, first.left);
        // Page 1 is already on show, so there is nothing further back.
        QVERIFY(!book.turnBack());
        // Pages 3 and 4 are stored by now, so the answer is Shown and not TakeSpread, and the
        // count of taken pages stays at 4.
        QCOMPARE(book.turnForward(), Turn::Shown);
        QCOMPARE(book.pages().CurrentPage(), 4);
        QCOMPARE(book.pages().TakenCount(), 4);
    }

    void endOfTextStopsTheTurns()
    {
        BookModel book;
        openWithFirstSpread(book, QStringLiteral("Кратко."));
        QCOMPARE(book.spread().left, QStringLiteral("Кратко."));
        QVERIFY(book.spread().right.isEmpty());
        QCOMPARE(book.turnForward(), Turn::Nothing);
        // The right page is empty but still counts as page 2, and the refused turn leaves the
        // number alone.
        QCOMPARE(book.pages().CurrentPage(), 2);
    }

    void nothingLoadedTurnsNothingAndNumbersNothing()
    {
        BookModel book;
        QCOMPARE(book.turnForward(), Turn::Nothing);
        QVERIFY(!book.turnBack());
        QCOMPARE(book.numberTheSpread(), std::nullopt);
        QCOMPARE(book.numberedPage(), 0);
        QVERIFY(!book.showsText());
    }

    void aMessageCoversTheBookUntilTheNextTurn()
    {
        BookModel book;
        openWithFirstSpread(book, numberedLines(200));
        const BookModel::Spread pages = book.spread();
        book.beginLoad(QStringLiteral("Съжалявам, но не открих търсения от вас файл!"));
        QVERIFY(!book.showsText());
        QVERIFY(book.spread().right.isEmpty());
        // The right page brings the stored spread back, and nothing is taken.
        QCOMPARE(book.turnForward(), Turn::Shown);
        QCOMPARE(book.spread().left, pages.left);
        QCOMPARE(book.spread().right, pages.right);
        // Still 2: the turn only uncovered the stored spread; a newly taken one would have made it
        // 4.
        QCOMPARE(book.pages().TakenCount(), 2);
        QVERIFY(book.showsText());
    }

    void renumberingUnderATextGoesOnFromTheWorkingView()
    {
        BookModel book;
        const QString text = numberedLines(200);
        openWithFirstSpread(book, text);
        // The length of both pages is where the next one must start. If they held 300 characters
        // together, the new page 1 would start at 300, not at 0.
        const qsizetype taken = book.spread().left.size() + book.spread().right.size();
        book.renumberPages();
        QCOMPARE(book.turnForward(), Turn::TakeSpread);
        takeSpread(book);
        QCOMPARE(book.pages().CurrentPage(), 2);
        QCOMPARE(book.pages().page(1).start, taken);
        QVERIFY(text.mid(taken).startsWith(book.spread().left));
    }

    void fastForwardRunsToTheRememberedSpread_data()
    {
        QTest::addColumn<std::optional<int>>("remembered");
        QTest::addColumn<int>("spreadsTaken");
        QTest::addColumn<FastForward>("step");
        QTest::newRow("nothing remembered") << std::optional<int>() << 1 << FastForward::Stop;
        // With one spread taken, pages 1 and 2 are on show and 3 and 4 come next. Page 9 lies
        // beyond those, so the run goes on; 3 or 4 makes the next spread the last one.
        QTest::newRow("far ahead") << std::optional<int>(9) << 1 << FastForward::TakeSpread;
        QTest::newRow("in the next spread") << std::optional<int>(4) << 1 << FastForward::TakeLastSpread;
        QTest::newRow("left page of the next spread")
            << std::optional<int>(3) << 1 << FastForward::TakeLastSpread;
        QTest::newRow("on show") << std::optional<int>(4) << 2 << FastForward::Stop;
        QTest::newRow("behind") << std::optional<int>(2) << 2 << FastForward::Stop;
    }

    void fastForwardRunsToTheRememberedSpread()
    {
        QFETCH(std::optional<int>, remembered);
        QFETCH(int, spreadsTaken);
        QFETCH(FastForward, step);
        BookModel book;
        openWithFirstSpread(book, numberedLines(200));
        // Counts from 1 because openWithFirstSpread() has already taken a spread; spreadsTaken = 2
        // runs this once.
        for (int spread = 1; spread < spreadsTaken; ++spread)
            takeSpread(book);
        book.setRememberedPage(remembered);
        QCOMPARE(book.fastForwardStep(), step);
    }

    void fastForwardStopsAtTheEndOfTheText()
    {
        BookModel book;
        openWithFirstSpread(book, QStringLiteral("Кратко."));
        book.setRememberedPage(40);
        // Page 40 is never reached in so short a text, so the end of the text has to stop the run.
        QCOMPARE(book.fastForwardStep(), FastForward::Stop);
    }

    void readingStateRoundTrip()
    {
        BookModel book;
        book.setPaneSize(QSize(300, 200));
        const auto state = book.applyReadingState(u"24/Times New Roman/14.25/12640511/8438015");
        QVERIFY(state);
        QCOMPARE(book.format().fontFamily, QStringLiteral("Times New Roman"));
        QCOMPARE(book.working().fontSize(), 14.25);
        QCOMPARE(book.rememberedPage(), std::optional<int>(24));
        QCOMPARE(book.paneColour(), colourFromRecord(12640511));
        QCOMPARE(book.deskColour(), colourFromRecord(8438015));
        // Compares the parsed states and not the strings, so only the values have to survive, not
        // their spelling.
        QCOMPARE(parseReadingState(book.composeReadingState(24)), state);

        // A record that cannot be read changes nothing of the type and remembers no page.
        QVERIFY(!book.applyReadingState(u"24/Arial/abc/1/2"));
        QCOMPARE(book.format().fontFamily, QStringLiteral("Times New Roman"));
        QCOMPARE(book.rememberedPage(), std::nullopt);
    }

    void aNewerLoadSupersedesAConversion()
    {
        BookModel book;
        // The spies are connected before the first load, so that no signal can slip by uncounted.
        QSignalSpy failed(&book, &BookModel::loadFailed);
        QSignalSpy converted(&book, &BookModel::textLoaded);
        book.openFile(QStringLiteral("/nonexistent/velarion/missing.doc"), BookModel::FileKind::Document);
        QVERIFY(book.isConverting());
        book.beginLoad(QString());
        QVERIFY(!book.isConverting());
        book.endConversions();
        // Delivers events still queued, so a late result of the replaced conversion would be
        // counted by the check below.
        QCoreApplication::processEvents();
        QCOMPARE(failed.count() + converted.count(), 0);

        // The newest load is told how it ended.
        book.openFile(QStringLiteral("/nonexistent/velarion/missing.doc"), BookModel::FileKind::Document);
        // The file does not exist, so the load must end in loadFailed; the wait runs the event
        // loop for up to 5000 ms until it arrives.
        QVERIFY(failed.wait(5000));
        QVERIFY(!book.isConverting());
        QCOMPARE(converted.count(), 0);
    }
};

// Unlike a guiless main, this one sets up the GUI application that Qt's fonts need.
QTEST_MAIN(TestBookModel)
#include "tst_book_model.moc"
