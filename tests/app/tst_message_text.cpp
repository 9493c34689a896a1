/*
 * Runs table-driven checks of shortenedInMiddle and withBreakableRuns: Qt Test hands the rows of a
 * _data function, one at a time, to the test function of the same name. Shortening is bounded in
 * UTF-16 units, the ellipsis included, while the limit on a run counts whole letters.
 */
#include "app/message_text.h"

#include <QtTest>

// Titles and runs shortened or made breakable for a message box, without losing what tells them
// apart: their start, their end, whole letters.
class TestMessageText : public QObject {
    Q_OBJECT

    static constexpr QChar ZeroWidthSpace { 0x200B };

private slots:
    void shortensLongTitlesInTheMiddle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qsizetype>("maxLength");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "Под игото" << qsizetype(80) << "Под игото";
        QTest::newRow("at the bound")
            << QString(80, QChar(0x0436)) << qsizetype(80) << QString(80, QChar(0x0436));
        QTest::newRow("one over") << "абвгдежзий" << qsizetype(9) << "абвг…жзий";
        // Of 8 units the ellipsis takes one; the 7 left split unevenly and the start gets the
        // extra one: 4 + 1 + 3.
        QTest::newRow("even bound") << "абвгдежзий" << qsizetype(8) << "абвг…зий";
        // A letter of two UTF-16 units, or with an accent, is never cut in half.
        QTest::newRow("surrogate pair at the cut")
            << QString("аб" + QString::fromUcs4(U"\U0001D11E") + "вгдежз") << qsizetype(6) << "аб…жз";
        // Bound 4 leaves two units for the start and one for the end. Two would part б from its
        // accent, so the start falls back to one letter and the result has only 3 units.
        QTest::newRow("accent at the cut") << QString("аб\u0301вгде") << qsizetype(4) << "а…е";
    }

    void shortensLongTitlesInTheMiddle()
    {
        QFETCH(QString, title);
        QFETCH(qsizetype, maxLength);
        QFETCH(QString, shown);
        QCOMPARE(shortenedInMiddle(title, maxLength), shown);
        // At most, not exactly: keeping a letter whole can leave the result under the bound.
        QVERIFY(shortenedInMiddle(title, maxLength).size() <= maxLength);
    }

    void breaksLongRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // "|" for an inserted break
        QTest::newRow("words") << "Под ниви и гори"
                               << "Под ниви и гори";
        QTest::newRow("a run at the bound") << "абвг еж"
                                            << "абвг еж";
        QTest::newRow("a long run") << "абвгдежзий к"
                                    << "абвг|дежз|ий к";
        QTest::newRow("runs counted apart") << "абв абвгд"
                                            << "абв абвг|д";
        // The accent adds a unit but no letter: the break comes after four letters, which are five
        // units here.
        QTest::newRow("accent stays on its letter") << "абв\u0301гд"
                                                    << "абв\u0301г|д";
        QTest::newRow("surrogate pair stays whole")
            << QString("абв" + QString::fromUcs4(U"\U0001D11E") + "гд")
            << QString("абв" + QString::fromUcs4(U"\U0001D11E") + "|гд");
        QTest::newRow("line ends start a run") << "абвг\nдежз"
                                               << "абвг\nдежз";
    }

    void breaksLongRuns()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // The limit of 4 letters is what the rows are written for.
        QCOMPARE(withBreakableRuns(text, 4), QString(shown).replace('|', ZeroWidthSpace));
    }
};

QTEST_GUILESS_MAIN(TestMessageText)
#include "tst_message_text.moc"
