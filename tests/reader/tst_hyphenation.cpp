#include "reader/hyphenation.h"

#include <QTest>

namespace {

// The word with a hyphen at each of its break points, as a reader would check it.
QString marked(const QString &word, const QList<qsizetype> &breaks)
{
    QString result;
    qsizetype last = 0;
    for (const qsizetype at : breaks) {
        result += word.mid(last, at - last) + u'-';
        last = at;
    }
    return result + word.mid(last);
}

} // namespace

class TestHyphenation : public QObject {
    Q_OBJECT

private slots:
    void breaksBulgarianWordsAtSyllables_data();
    void breaksBulgarianWordsAtSyllables();
    void breaksWordsInsideRunningText();
    void keepsDashesWithTheWordBefore_data();
    void keepsDashesWithTheWordBefore();
    void spanMapsPositionsBothWays_data();
    void spanMapsPositionsBothWays();
    void missingDictionaryBreaksNothing();
};

void TestHyphenation::breaksBulgarianWordsAtSyllables_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("expected");

    QTest::newRow("literature") << u"литература"_qs << u"ли-те-ра-ту-ра"_qs;
    QTest::newRow("mountain") << u"планина"_qs << u"пла-ни-на"_qs;
    QTest::newRow("teacher") << u"учителка"_qs << u"учи-тел-ка"_qs;
    QTest::newRow("storyteller") << u"разказвач"_qs << u"раз-каз-вач"_qs;
    QTest::newRow("state") << u"държава"_qs << u"дър-жа-ва"_qs;
    QTest::newRow("uprising") << u"въстание"_qs << u"въс-та-ние"_qs;
    QTest::newRow("five letters") << u"майка"_qs << u"май-ка"_qs;
    // Capitals break as the lower-case word does.
    QTest::newRow("capital first") << u"България"_qs << u"Бъл-га-рия"_qs;
    QTest::newRow("all capitals") << u"ЛИТЕРАТУРА"_qs << u"ЛИ-ТЕ-РА-ТУ-РА"_qs;
    // Never one letter alone before or after a break ("я-бъл-ка", "Бъл-га-ри-я").
    QTest::newRow("vowel first") << u"ябълка"_qs << u"ябъл-ка"_qs;
    QTest::newRow("vowel last") << u"поезия"_qs << u"по-е-зия"_qs;
    // Refusals: short words, Latin words, words mixing scripts.
    QTest::newRow("four letters") << u"хляб"_qs << u"хляб"_qs;
    QTest::newRow("latin") << u"literature"_qs << u"literature"_qs;
    QTest::newRow("mixed scripts") << u"Bългария"_qs << u"Bългария"_qs;
    // Letters the modern alphabet does not have: old spelling, Russian. The patterns would take
    // them for consonants ("бес-ѣдата", "челов-ѣкъ", "муз-ыка").
    QTest::newRow("yat") << u"бесѣдата"_qs << u"бесѣдата"_qs;
    QTest::newRow("yat, capital first") << u"Человѣкъ"_qs << u"Человѣкъ"_qs;
    QTest::newRow("big yus") << u"мѫжете"_qs << u"мѫжете"_qs;
    QTest::newRow("yery") << u"музыка"_qs << u"музыка"_qs;
    QTest::newRow("e with a back") << u"электричество"_qs << u"электричество"_qs;
}

void TestHyphenation::breaksBulgarianWordsAtSyllables()
{
    QFETCH(QString, word);
    QFETCH(QString, expected);
    const Hyphenator &hyphenator = Hyphenator::bulgarian();
    QVERIFY2(hyphenator.isLoaded(), qPrintable(Hyphenator::bulgarianDictionaryPath()));
    QCOMPARE(marked(word, hyphenator.wordBreaks(word)), expected);
}

void TestHyphenation::breaksWordsInsideRunningText()
{
    const Hyphenator &hyphenator = Hyphenator::bulgarian();
    // Only the words a reader expects broken: not the number-joined, Latin or address ones.
    // Nor a word with a stress mark, which the patterns do not know, nor the words of a run
    // without spaces longer than any word, which is broken where a line ends.
    const QString longRun = u"литература_Literature_планина_"_qs.repeated(3);
    const QString text = u"„Литература“ и планина, 15километра, 3D-литература, Literature, "
                         u"http://литература.бг/планина www.планина.бг поща@планина.бг\tучителка "
                         u"лите\u0301ратура литература_планина "_qs
        + longRun;
    QCOMPARE(marked(text, hyphenator.textBreaks(text)),
        u"„Ли-те-ра-ту-ра“ и пла-ни-на, 15километра, 3D-ли-те-ра-ту-ра, Literature, "
        u"http://литература.бг/планина www.планина.бг поща@планина.бг\tучи-тел-ка "
        u"лите\u0301ратура ли-те-ра-ту-ра_пла-ни-на "_qs
            + longRun);
}

// A dash after a word and a space never starts a line: the spaces before it are glued ("_").
void TestHyphenation::keepsDashesWithTheWordBefore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("glued");

    QTest::newRow("en dash") << u"пленница – нейната сестра"_qs << QString()
                             << u"пленница_– нейната сестра"_qs;
    QTest::newRow("em dash, two spaces") << u"сестра  — каза"_qs << QString() << u"сестра__— каза"_qs;
    QTest::newRow("hyphen for a dash") << u"сестра - каза"_qs << QString() << u"сестра_- каза"_qs;
    QTest::newRow("hyphen ending the span") << u"сестра -"_qs << QString() << u"сестра_-"_qs;
    QTest::newRow("the word on the page before") << u" – каза"_qs << u"сестра"_qs << u"_– каза"_qs;
    // A dash that opens a paragraph or a reply has no word before it to stay with.
    QTest::newRow("paragraph opens with a dash") << u"– Кой е там?"_qs << QString() << u"– Кой е там?"_qs;
    QTest::newRow("indent, then a dash") << u"каза.\n   – Аз."_qs << QString() << u"каза.\n   – Аз."_qs;
    QTest::newRow("hyphen in a word, minus")
        << u"северо-запад и -5 градуса"_qs << QString() << u"северо-запад и -5 градуса"_qs;
}

void TestHyphenation::keepsDashesWithTheWordBefore()
{
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(QString, glued);
    const HyphenatedSpan span = hyphenatedSpan(Hyphenator::bulgarian(), text, before);
    QString shown = text;
    for (const qsizetype at : span.gluedSpaces())
        shown[at] = u'_';
    QCOMPARE(shown, glued);
    // Laid out, each is a no-break space in a space's place.
    for (const qsizetype at : span.gluedSpaces())
        QCOMPARE(span.laidOut().at(span.toLaidOut(at)), QChar(QChar::Nbsp));
}

void TestHyphenation::spanMapsPositionsBothWays_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("words and breaks") << u"Литература и планина.\r\nУчителка"_qs;
    QTest::newRow("no breakable word") << u"хляб и вода"_qs;
    QTest::newRow("empty") << QString();
    // A soft hyphen of the text's own is text, not a mark of the layout.
    QTest::newRow("own soft hyphen") << u"лите\u00ADратура планина"_qs;
    QTest::newRow("glued space") << u"литература – планина"_qs;
}

void TestHyphenation::spanMapsPositionsBothWays()
{
    QFETCH(QString, text);
    const HyphenatedSpan span = hyphenatedSpan(Hyphenator::bulgarian(), text);
    const QString laidOut = span.laidOut();
    const qsizetype marks = laidOut.size() - text.size();
    QCOMPARE(marks, Hyphenator::bulgarian().textBreaks(text).size());

    // Every position of the text maps to the same letter in the span and back to itself.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        const qsizetype laidOutAt = span.toLaidOut(at);
        QCOMPARE(span.toText(laidOutAt), at);
        if (at < text.size())
            QCOMPARE(
                laidOut.at(laidOutAt), span.gluedSpaces().contains(at) ? QChar(QChar::Nbsp) : text.at(at));
    }
    // Every position of the span maps into the text; dropping the marks gives the text back.
    QString unmarked;
    for (qsizetype at = 0; at < laidOut.size(); ++at) {
        const qsizetype textAt = span.toText(at);
        QVERIFY(textAt >= 0 && textAt <= text.size());
        if (span.toText(at + 1) == textAt + 1)
            unmarked += text.at(textAt);
        else
            QCOMPARE(laidOut.at(at), QChar(0x00AD));
    }
    QCOMPARE(unmarked, text);
    QCOMPARE(span.toText(laidOut.size()), text.size());
}

void TestHyphenation::missingDictionaryBreaksNothing()
{
    const Hyphenator hyphenator(u"/nonexistent/hyph_bg_BG.dic"_qs);
    QVERIFY(!hyphenator.isLoaded());
    QVERIFY(hyphenator.wordBreaks(u"литература"_qs).isEmpty());
    const HyphenatedSpan span = hyphenatedSpan(hyphenator, u"литература"_qs);
    QCOMPARE(span.laidOut(), u"литература"_qs);
}

QTEST_APPLESS_MAIN(TestHyphenation)
#include "tst_hyphenation.moc"
