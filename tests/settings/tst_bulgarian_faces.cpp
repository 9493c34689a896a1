#include "settings/bulgarian_faces.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

// Which faces the font chooser may offer, over the tests' own fonts (tests/fonts/fonts.conf):
// DejaVu, whose math face has Latin and Greek letters but no Cyrillic, Liberation, and a face of
// the tests' own that covers Russian but lacks Ѝ and ѝ.
class TestBulgarianFaces : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariable("FONTCONFIG_FILE").endsWith(QLatin1String("tests/fonts/fonts.conf")),
            "run through CTest, which gives the tests' own fonts");
    }

    void facesAreOfferedOnlyWithEveryLetter_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("offered");
        QTest::newRow("sans serif") << "DejaVu Sans" << true;
        QTest::newRow("the stand-in for Times New Roman") << "Liberation Serif" << true;
        QTest::newRow("monospaced") << "Liberation Mono" << true;
        QTest::newRow("Latin and Greek only") << "DejaVu Math TeX Gyre" << false;
        QTest::newRow("Cyrillic to the font database, without Ѝ ѝ") << "Velarion Partial Cyrillic" << false;
    }

    void facesAreOfferedOnlyWithEveryLetter()
    {
        QFETCH(QString, family);
        QFETCH(bool, offered);
        // Each case stands on an installed face: one that is missing proves nothing.
        QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family + " is not installed"));
        QCOMPARE(bulgarianfaces::families().contains(family), offered);
    }

    void aFaceTheDatabaseCallsCyrillicMayLackLetters()
    {
        // What makes the letter check needed: the database's own filter lets this face through.
        QVERIFY(QFontDatabase::families(QFontDatabase::Cyrillic)
                    .contains(QStringLiteral("Velarion Partial Cyrillic")));
    }

    void everyOfferedFaceDrawsEveryLetterItself()
    {
        const QStringList offered = bulgarianfaces::families();
        QVERIFY(!offered.isEmpty());
        for (const QString &family : offered) {
            // Laid out in the face alone: no letter comes from a fallback face.
            QFont font(family);
            font.setStyleStrategy(QFont::NoFontMerging);
            const QString letters = bulgarianfaces::alphabet();
            QTextLayout layout(letters, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun &run : layout.glyphRuns()) {
                QCOMPARE(run.rawFont().familyName(), family);
                QVERIFY2(
                    !run.glyphIndexes().contains(0), qPrintable(family + " has an empty box for a letter"));
            }
        }
    }

    void aFaceFromAFileIsJudgedByItsOwnLetters_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("drawsAlphabet");
        QTest::newRow("DejaVu Serif") << "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf" << true;
        QTest::newRow("no Cyrillic") << "/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf" << false;
        QTest::newRow("Russian letters only")
            << qEnvironmentVariable("VELARION_SOURCE_DIR") + "/tests/fonts/partial_cyrillic.ttf" << false;
        QTest::newRow("no such file") << "/nonexistent/face.ttf" << false;
    }

    void aFaceFromAFileIsJudgedByItsOwnLetters()
    {
        QFETCH(QString, file);
        QFETCH(bool, drawsAlphabet);
        QCOMPARE(bulgarianfaces::drawsAlphabet(QRawFont(file, 12)), drawsAlphabet);
    }

    void alphabetAndSample()
    {
        const QString alphabet = bulgarianfaces::alphabet();
        QCOMPARE(alphabet.size(), 62);
        QVERIFY(alphabet.contains(QChar(0x040D)) && alphabet.contains(QChar(0x045D)));
        for (const QChar letter : QStringLiteral("ЁЫЭёыэ"))
            QVERIFY2(!alphabet.contains(letter), "a Russian letter that Bulgarian does not use");
        // The preview shows every letter of the alphabet (Ѝ is an И with a grave accent).
        const QString sample = bulgarianfaces::sample().toLower();
        const QString lowerWithoutGrave = alphabet.toLower().remove(QChar(0x045D));
        for (const QChar letter : lowerWithoutGrave)
            QVERIFY2(sample.contains(letter), qPrintable(QString(letter)));
    }
};

QTEST_MAIN(TestBulgarianFaces)
#include "tst_bulgarian_faces.moc"
