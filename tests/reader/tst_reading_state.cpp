#include "reader/reading_state.h"

#include <QColor>
#include <QtTest>

Q_DECLARE_METATYPE(ReadingState)

class TestReadingState : public QObject {
    Q_OBJECT
private slots:
    void readsRecords_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<ReadingState>("state");
        const ReadingState example { 24, "Times New Roman", 14.25, 12640511, 8438015 };
        QTest::newRow("decimal full stop") << "24/Times New Roman/14.25/12640511/8438015" << true << example;
        QTest::newRow("decimal comma") << "24/Times New Roman/14,25/12640511/8438015" << true << example;
        QTest::newRow("page 2") << "2/Arial/14/0/16777215" << true
                                << ReadingState { 2, "Arial", 14, 0, 16777215 };
        QTest::newRow("page 0") << "0/Arial/6/1/2" << true << ReadingState { 0, "Arial", 6, 1, 2 };
        QTest::newRow("empty record") << "" << false << ReadingState {};
        QTest::newRow("four fields only") << "24/Arial/12/0" << false << ReadingState {};
        QTest::newRow("empty font") << "24//12/0/0" << false << ReadingState {};
        QTest::newRow("empty page") << "/Arial/12/0/0" << false << ReadingState {};
        QTest::newRow("negative page") << "-4/Arial/12/0/0" << false << ReadingState {};
        QTest::newRow("fractional page") << "4.5/Arial/12/0/0" << false << ReadingState {};
        QTest::newRow("size zero") << "24/Arial/0/0/0" << false << ReadingState {};
        QTest::newRow("size too big") << "24/Arial/501/0/0" << false << ReadingState {};
        QTest::newRow("size not a number") << "24/Arial/big/0/0" << false << ReadingState {};
        QTest::newRow("two decimal marks") << "24/Arial/1.2.5/0/0" << false << ReadingState {};
        QTest::newRow("colour too big") << "24/Arial/12/16777216/0" << false << ReadingState {};
        QTest::newRow("negative colour") << "24/Arial/12/-1/0" << false << ReadingState {};
        QTest::newRow("slash in last field") << "24/Arial/12/0/0/7" << false << ReadingState {};
        QTest::newRow("spaces around") << "24 /Arial/12/0/0" << false << ReadingState {};
        const QString longestName(readingstate::LongestFontName, QLatin1Char('F'));
        QTest::newRow("longest font name")
            << "24/" + longestName + "/12/0/0" << true << ReadingState { 24, longestName, 12, 0, 0 };
        QTest::newRow("font name one over") << "24/" + longestName + "F/12/0/0" << false << ReadingState {};
        // A crafted catalogue's name: asked of the font system, it took seconds and a gigabyte.
        QTest::newRow("font name of 25 million")
            << "24/" + QString(25'000'000, QChar(0x0424)) + "/12/0/0" << false << ReadingState {};
    }

    void readsRecords()
    {
        QFETCH(QString, record);
        QFETCH(bool, valid);
        QFETCH(ReadingState, state);
        const auto parsed = parseReadingState(record);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, state);
    }

    void writesWithTheLocaleMark_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("record");
        QTest::newRow("full stop") << QLocale(QLocale::English)
                                   << "24/Times New Roman/14.25/12640511/8438015";
        QTest::newRow("comma") << QLocale(QLocale::Bulgarian) << "24/Times New Roman/14,25/12640511/8438015";
    }

    void writesWithTheLocaleMark()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, record);
        const ReadingState state { 24, "Times New Roman", 14.25, colourToRecord(QColor(255, 224, 192)),
            colourToRecord(QColor(255, 192, 128)) };
        QCOMPARE(composeReadingState(state, locale), record);
    }

    void sizesKeepFourDecimalsAtMost_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 14.0 << "14";
        QTest::newRow("quarter") << 14.25 << "14.25";
        QTest::newRow("long fraction") << 10.123456 << "10.1235";
        QTest::newRow("thousand") << 500.0 << "500";
    }

    void sizesKeepFourDecimalsAtMost()
    {
        QFETCH(double, size);
        QFETCH(QString, text);
        QCOMPARE(formatFontSize(size, QLocale::c()), text);
    }

    // Writing then reading gives back the same state, on the same locale.
    void composeAndParseAreInverse_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("english") << QLocale(QLocale::English);
        QTest::newRow("bulgarian") << QLocale(QLocale::Bulgarian);
        QTest::newRow("german") << QLocale(QLocale::German);
    }

    void composeAndParseAreInverse()
    {
        QFETCH(QLocale, locale);
        const QList<ReadingState> states {
            { 2, "Arial", 14, 0, 0 },
            { 24, "Times New Roman", 14.25, 12640511, 8438015 },
            { 50000, "Courier New", 6.5, 16777215, 255 },
            { 0, "Arial", 1, 1, 1 },
            { 8, "Liberation Serif", 499.9999, 65280, 16711680 },
        };
        for (const ReadingState &state : states) {
            const QString record = composeReadingState(state, locale);
            const auto parsed = parseReadingState(record);
            QVERIFY2(parsed, qPrintable(record));
            QCOMPARE(*parsed, state);
        }
    }

    void coloursAreBgrNumbers()
    {
        QCOMPARE(colourToRecord(QColor(255, 224, 192)), 12640511u);
        QCOMPARE(colourFromRecord(8438015), QColor(255, 192, 128));
    }
};

QTEST_GUILESS_MAIN(TestReadingState)
#include "tst_reading_state.moc"
