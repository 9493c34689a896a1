/*
 * Checks how a face's style name is turned into Bulgarian for display. Translations are installed
 * once, before the table of names runs through stylenames::shown, since the expected words come
 * from them.
 */
#include "app/bulgarian_translations.h"
#include "settings/style_names.h"

#include <QApplication>
#include <QtTest>

// The names of faces' styles as the font chooser shows them, with Qt's Bulgarian translations
// installed as the program installs them.
class TestStyleNames : public QObject {
    Q_OBJECT

private slots:
    // Without the translations the names would stay English, so a failure here stops the whole
    // run.
    void initTestCase() { QVERIFY(installBulgarianTranslations(*qApp)); }

    void shownInQtsWords_data()
    {
        QTest::addColumn<QString>("faceStyle");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one word") << "Bold"
                                  << "Удебелен";
        QTest::newRow("the regular face, as Qt names it") << "Regular"
                                                          << "Нормален";
        QTest::newRow("the regular face, another name") << "Book"
                                                        << "Нормален";
        QTest::newRow("two words, each translated") << "Bold Italic"
                                                    << "Удебелен Курсив";
        // The whole name has to be tried before its words: word by word, "Bold" alone would give
        // "Удебелен".
        QTest::newRow("a two-word name Qt translates whole") << "Demi Bold"
                                                             << "Полуудебелен";
        // Words are handled one at a time and keep their order, so an unknown one does not stop
        // the others from being translated.
        QTest::newRow("a word Qt has no translation for stays") << "Condensed Bold Oblique"
                                                                << "Condensed Удебелен Наклонен";
        QTest::newRow("no word known") << "Caption"
                                       << "Caption";
        // An empty name stays empty and is not taken for the regular face.
        QTest::newRow("empty") << ""
                               << "";
    }

    void shownInQtsWords()
    {
        QFETCH(QString, faceStyle);
        QFETCH(QString, shown);
        QCOMPARE(stylenames::shown(faceStyle), shown);
    }
};

QTEST_MAIN(TestStyleNames)
#include "tst_style_names.moc"
