/*
 * Checks the record of pages already cut from a text and the turning back and forth over them.
 * Taking a page appends a length, and its start follows from the lengths before it; pages count
 * from 1 and the current page moves two at a time when turning. Turning forward either moves over
 * stored pages, asks for a new spread to be taken, or reports the end, which an empty last page
 * marks.
 */
#include "reader/page_store.h"

#include <QTest>

using ForwardTurn = PageStore::ForwardTurn;

class TestPageStore : public QObject {
    Q_OBJECT

private:
    // Takes pages of the given lengths two at a time, as the reader's spreads do.
    static PageStore storeWith(const QList<qsizetype> &lengths)
    {
        PageStore store;
        for (const qsizetype length : lengths)
            store.take(length);
        return store;
    }

private slots:
    void pagesFollowOneAnother()
    {
        PageStore store;
        // The starts come out as 0, 120, 215, 216, 516 and 516: the empty pages at the end share a
        // start and leave takenEnd at 516.
        const QList<qsizetype> lengths { 120, 95, 1, 300, 0, 0 };
        qsizetype expectedStart = 0;
        for (int n = 1; n <= lengths.size(); ++n) {
            QCOMPARE(store.take(lengths[n - 1]), n);
            QCOMPARE(store.TakenCount(), n);
            QCOMPARE(store.CurrentPage(), n);
            expectedStart += lengths[n - 1];
            QCOMPARE(store.takenEnd(), expectedStart);
        }
        // Each page starts where the one before it ends: nothing lost, nothing repeated.
        qsizetype next = 0;
        for (int n = 1; n <= store.TakenCount(); ++n) {
            QCOMPARE(store.page(n).start, next);
            QCOMPARE(store.page(n).length, lengths[n - 1]);
            next += lengths[n - 1];
        }
        QVERIFY(!store.isEmptyPage(4));
        QVERIFY(store.isEmptyPage(5));
        // Numbers outside 1 to 6 count as empty pages too, so a caller may ask about a page that
        // was not taken.
        QVERIFY(store.isEmptyPage(0));
        QVERIFY(store.isEmptyPage(7));
    }

    void turnsOverStoredSpreads()
    {
        PageStore store = storeWith({ 10, 10, 10, 10, 10, 10 });
        QCOMPARE(store.CurrentPage(), 6);

        QVERIFY(store.turnBack());
        QVERIFY(store.turnBack());
        QCOMPARE(store.CurrentPage(), 2);
        // Page 2 closes the first spread, so there is nothing before it, and a refused turn must
        // not move the current page.
        QVERIFY(!store.turnBack());
        QCOMPARE(store.CurrentPage(), 2);

        QCOMPARE(store.turnForward(), ForwardTurn::FromStore);
        QCOMPARE(store.CurrentPage(), 4);
        QCOMPARE(store.turnForward(), ForwardTurn::FromStore);
        QCOMPARE(store.CurrentPage(), 6);
        // Past the last page taken the text must be cut; until then nothing moves.
        QCOMPARE(store.turnForward(), ForwardTurn::TakeSpread);
        QCOMPARE(store.CurrentPage(), 6);
        QCOMPARE(store.TakenCount(), 6);
        QCOMPARE(store.takenEnd(), qsizetype(60));
    }

    void endOfText_data()
    {
        QTest::addColumn<QList<qsizetype>>("lengths");
        QTest::addColumn<ForwardTurn>("turn");

        // The last page taken decides: if it is empty, or there is none, the text is over. With 40
        // and 40 the store can't tell that the text has ended, so it asks for a spread; taking 0
        // and 0 then gives the last row.
        QTest::newRow("nothing loaded") << QList<qsizetype> {} << ForwardTurn::AtEnd;
        QTest::newRow("text shorter than a page") << QList<qsizetype> { 40, 0 } << ForwardTurn::AtEnd;
        QTest::newRow("text ends on an even page") << QList<qsizetype> { 40, 40 } << ForwardTurn::TakeSpread;
        QTest::newRow("empty spread after the text")
            << QList<qsizetype> { 40, 40, 0, 0 } << ForwardTurn::AtEnd;
    }

    void endOfText()
    {
        QFETCH(QList<qsizetype>, lengths);
        QFETCH(ForwardTurn, turn);

        PageStore store = storeWith(lengths);
        const int current = store.CurrentPage();
        QCOMPARE(store.turnForward(), turn);
        QCOMPARE(store.CurrentPage(), current);
        QCOMPARE(store.TakenCount(), int(lengths.size()));
    }

    void endOfTextAfterTurningBack()
    {
        // Served from the store, the empty spread still stops the turning.
        PageStore store = storeWith({ 40, 40, 0, 0 });
        QVERIFY(store.turnBack());
        QCOMPARE(store.turnForward(), ForwardTurn::FromStore);
        QCOMPARE(store.CurrentPage(), 4);
        QCOMPARE(store.turnForward(), ForwardTurn::AtEnd);
        QCOMPARE(store.CurrentPage(), 4);
    }

    void resetStartsAnew()
    {
        PageStore store = storeWith({ 10, 20, 30, 40 });
        store.reset();
        QCOMPARE(store.TakenCount(), 0);
        QCOMPARE(store.CurrentPage(), 0);
        QCOMPARE(store.takenEnd(), qsizetype(0));
        // Without pages a reset store answers as a new one does, although the page it stood on
        // before was not empty.
        QCOMPARE(store.turnForward(), ForwardTurn::AtEnd);
        QVERIFY(!store.turnBack());

        QCOMPARE(store.take(7), 1);
        QCOMPARE(store.page(1).start, qsizetype(0));
        QCOMPARE(store.page(1).length, qsizetype(7));
    }

    void noLimitOnPages()
    {
        constexpr int pages = 12000;
        PageStore store;
        for (int n = 1; n <= pages; ++n)
            store.take(n % 7 + 1);
        QCOMPARE(store.TakenCount(), pages);
        QCOMPARE(store.page(5001).length, qsizetype(5001 % 7 + 1));
        QCOMPARE(store.page(pages).start + store.page(pages).length, store.takenEnd());

        // 3500 turns lead from 12000 to 5000. A refused turn ends the test, so the loop can't run
        // on.
        while (store.CurrentPage() > 5000)
            QVERIFY(store.turnBack());
        QCOMPARE(store.CurrentPage(), 5000);
        QCOMPARE(store.turnForward(), ForwardTurn::FromStore);
        QCOMPARE(store.CurrentPage(), 5002);
    }
};

// Needs no GUI, as the store handles numbers alone.
QTEST_GUILESS_MAIN(TestPageStore)
#include "tst_page_store.moc"
