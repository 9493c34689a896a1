#include "catalogue/work_path.h"

#include <QtTest>

class TestWorkPath : public QObject {
    Q_OBJECT
private slots:
    void titlesThatAreOneSafeFileName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("usable");
        QTest::newRow("cyrillic words") << "Под игото" << true;
        QTest::newRow("dots inside") << "Т.е. нищо..." << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent folder") << ".." << false;
        QTest::newRow("current folder") << "." << false;
        QTest::newRow("climbs out") << "../x" << false;
        QTest::newRow("backslash") << "..\\x" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("control character") << QString("a\nb") << false;
        QTest::newRow("device name") << "con" << false;
        QTest::newRow("device name with extension") << "LPT1.doc" << false;
        QTest::newRow("200 characters") << QString(200, QChar(0x0430)) << true;
        QTest::newRow("201 characters") << QString(201, QChar(0x0430)) << false;
    }

    void titlesThatAreOneSafeFileName()
    {
        QFETCH(QString, title);
        QFETCH(bool, usable);
        QCOMPARE(isUsableTitle(title), usable);
        const auto path = workPath("/program", title);
        QCOMPARE(path.has_value(), usable);
        if (usable)
            QCOMPARE(*path, QString("/program/" + title + ".txt"));
    }
};

QTEST_GUILESS_MAIN(TestWorkPath)
#include "tst_work_path.moc"
