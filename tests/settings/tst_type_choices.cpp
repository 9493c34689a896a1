/*
 * Runs a table of font sizes through typechoices::wholePoints, one run per row. The data method
 * names its two columns, and the test fetches them by those same names and types.
 */
#include "settings/type_choices.h"

#include <QtTest>
#include <limits>

class TestTypeChoices : public QObject {
    Q_OBJECT

private slots:
    void wholePoints_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("whole"); // 0: the size is refused

        QTest::newRow("half point cut off") << 10.5 << 10;
        QTest::newRow("just under the next point") << 14.99 << 14;
        QTest::newRow("one point") << 1.0 << 1;
        QTest::newRow("largest a reading state keeps") << 500.75 << 500;
        QTest::newRow("under one point") << 0.5 << 0;
        QTest::newRow("above 500") << 501.0 << 0;
        QTest::newRow("font sized in pixels (-1 points)") << -1.0 << 0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0;
    }

    void wholePoints()
    {
        QFETCH(double, points);
        QFETCH(int, whole);
        // An empty result turns into 0 here, so the refused rows match their 0, while 10.5 has to
        // come back as 10.
        QCOMPARE(typechoices::wholePoints(points).value_or(0), whole);
    }
};

QTEST_GUILESS_MAIN(TestTypeChoices)
#include "tst_type_choices.moc"
