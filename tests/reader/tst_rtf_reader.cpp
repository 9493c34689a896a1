#include "reader/rtf_reader.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(QFINDTESTDATA("fixtures/text/" + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestRtfReader : public QObject {
    Q_OBJECT

private slots:
    void wordProcessorFiles_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("expected");
        QTest::newRow("WordPad, Bulgarian system") << "wordpad_cyrillic.rtf"
                                                   << "wordpad_cyrillic.txt";
        QTest::newRow("Word, English system") << "word_cyrillic.rtf"
                                              << "word_cyrillic.txt";
    }

    void wordProcessorFiles()
    {
        QFETCH(QString, document);
        QFETCH(QString, expected);
        const QByteArray rtf = fixture(document);
        QVERIFY(!rtf.isEmpty());
        QCOMPARE(rtfToPlainText(rtf), QString::fromUtf8(fixture(expected)));
    }

    void truncatedFileGivesTheTextBeforeTheCut()
    {
        QCOMPARE(
            rtfToPlainText(fixture("truncated.rtf")), QStringLiteral("Първа глава\nВечерта над селото п"));
    }

    void constructs_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");

        QTest::newRow("escapes") << QByteArray("{\\rtf1 a\\\\b\\{c\\}d}") << QStringLiteral("a\\b{c}d");
        QTest::newRow("named characters") << QByteArray(
            "{\\rtf1 a\\~b\\-c\\_d\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}")
                                          << QStringLiteral("a\u00A0bc\u2011d—–‘’“”•");
        QTest::newRow("a control word takes one space")
            << QByteArray("{\\rtf1 \\tab  x\\par  y}") << QStringLiteral("\t x\n y");
        QTest::newRow("raw line ends are not text")
            << QByteArray("{\\rtf1 a\r\nb\rc\nd}") << QStringLiteral("abcd");
        QTest::newRow("backslash before a line end is a paragraph")
            << QByteArray("{\\rtf1 a\\\nb\\\r\nc}") << QStringLiteral("a\nb\nc");
        QTest::newRow("raw tab and control bytes") << QByteArray("{\\rtf1 a\tb\x01"
                                                                 "c}")
                                                   << QStringLiteral("a\tbc");
        QTest::newRow("final paragraph mark ends the document")
            << QByteArray("{\\rtf1 a\\par}") << QStringLiteral("a");
        QTest::newRow("two final marks leave one break")
            << QByteArray("{\\rtf1 a\\par\\par\r\n}") << QStringLiteral("a\n");
        QTest::newRow("final mark before skipped groups")
            << QByteArray("{\\rtf1 a\\par{\\*\\x y}{\\info z}\\pard}") << QStringLiteral("a");
        QTest::newRow("final line break stays") << QByteArray("{\\rtf1 a\\line}") << QStringLiteral("a\n");
        QTest::newRow("page break ends a paragraph once")
            << QByteArray("{\\rtf1 a\\page b\\par\\page c\\sect}") << QStringLiteral("a\nb\nc");
        QTest::newRow("table cells and rows")
            << QByteArray("{\\rtf1 a\\cell b\\cell\\row c}") << QStringLiteral("a\tb\t\nc");
        QTest::newRow("unicode, one fallback")
            << QByteArray("{\\rtf1 \\u1041?\\u1042\\'c2}") << QStringLiteral("БВ");
        QTest::newRow("unicode, surrogates as negatives")
            << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QStringLiteral("😀");
        QTest::newRow("unicode past 16 bits")
            << QByteArray("{\\rtf1\\uc0 \\u128512 x}") << QStringLiteral("😀x");
        QTest::newRow("uc2 skips two hex fallbacks")
            << QByteArray("{\\rtf1\\uc2 \\u1041\\'3f\\'3fX}") << QStringLiteral("БX");
        QTest::newRow("uc0 skips nothing") << QByteArray("{\\rtf1\\uc0 \\u1041X}") << QStringLiteral("БX");
        QTest::newRow("a control word is one fallback")
            << QByteArray("{\\rtf1 \\u1041\\emdash X}") << QStringLiteral("БX");
        QTest::newRow("uc holds within its group")
            << QByteArray("{\\rtf1 {\\uc2 \\u1041??}\\u1041?X}") << QStringLiteral("ББX");
        QTest::newRow("a group ends the fallback")
            << QByteArray("{\\rtf1\\uc3 \\u1041{x}y}") << QStringLiteral("Бxy");
        QTest::newRow("huge numbers")
            << QByteArray("{\\rtf1\\uc0 \\u99999999999999999999 x\\fs-99999999999999 y}")
            << QStringLiteral("\uFFFDxy");
        QTest::newRow("document code page 1251")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c1\\'e5 \xc1}") << QStringLiteral("Бе Б");
        QTest::newRow("code page 1252 when not given")
            << QByteArray("{\\rtf1\\ansi \\'c1\\'e9}") << QStringLiteral("Áé");
        QTest::newRow("Cyrillic font in a 1252 document") << QByteArray(
            "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Times;}{\\f1\\fcharset204 Arial;}}\\f1 \\'c1\\f0 "
            "\\'c1}") << QStringLiteral("БÁ");
        QTest::newRow("Western font in a 1251 document") << QByteArray(
            "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset0 "
            "B;}}\\f1\\'e9\\f0\\'e9}") << QStringLiteral("éй");
        QTest::newRow("default font before any font is chosen")
            << QByteArray("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}}\\'c1}")
            << QStringLiteral("Б");
        QTest::newRow("plain returns to the default font") << QByteArray(
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset0 B;}}\\f1\\'c1\\plain\\'c1}")
                                                           << QStringLiteral("ÁБ");
        QTest::newRow("font holds within its group")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}}{\\f1\\'c1}\\'c1}")
            << QStringLiteral("БÁ");
        QTest::newRow("font table without groups")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl\\f0\\fcharset0 A;\\f1\\fcharset204 B;}\\f1\\'c1}")
            << QStringLiteral("Б");
        QTest::newRow("font code page")
            << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f1\\cpg1251 B;}}\\f1\\'c1}") << QStringLiteral("Б");
        QTest::newRow("binary data skipped")
            << QByteArray("{\\rtf1 a{\\pict\\bin4 }}{x}b\\bin3 {}\\c}") << QStringLiteral("abc");
        QTest::newRow("unknown optional destination")
            << QByteArray("{\\rtf1 a{\\*\\unknown b{c}}d}") << QStringLiteral("ad");
        QTest::newRow("field shows its result")
            << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}")
            << QStringLiteral("link");
        QTest::newRow("broken hex escapes") << QByteArray("{\\rtf1 a\\'zzb\\'4}") << QStringLiteral("azzb");
        QTest::newRow("bytes around the document") << QByteArray("x\\par{\\rtf1 a}y") << QStringLiteral("a");
    }

    void constructs()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QCOMPARE(rtfToPlainText(rtf), text);
    }

    void westernCodePageMatchesIconv()
    {
        // \'hh in a 1252 document: compared with iconv for every byte it defines.
        const QByteArray undefined("\x81\x8d\x8f\x90\x9d");
        QByteArray bytes;
        QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252 ");
        for (int b = 0x80; b < 0x100; ++b) {
            if (undefined.contains(char(b)))
                continue;
            bytes += char(b);
            rtf += "\\'" + QByteArray::number(b, 16);
        }
        rtf += "}";
        QProcess iconv;
        iconv.start(QStringLiteral("iconv"), { "-f", "CP1252", "-t", "UTF-8" });
        QVERIFY(iconv.waitForStarted());
        iconv.write(bytes);
        iconv.closeWriteChannel();
        QVERIFY(iconv.waitForFinished());
        QCOMPARE(iconv.exitCode(), 0);
        QCOMPARE(rtfToPlainText(rtf), QString::fromUtf8(iconv.readAllStandardOutput()));
        QCOMPARE(rtfToPlainText("{\\rtf1\\ansi \\'81\\'9d}"), QStringLiteral("\uFFFD\uFFFD"));
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("no group") << QByteArray("\\rtf1 text") << QString();
        QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}}b") << QStringLiteral("a");
        QTest::newRow("groups left open") << QByteArray("{\\rtf1 a{{{b") << QStringLiteral("ab");
        QTest::newRow("ends in a backslash") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
        QTest::newRow("ends in a hex escape") << QByteArray("{\\rtf1 a\\'") << QStringLiteral("a");
        QTest::newRow("minus without digits") << QByteArray("{\\rtf1 \\u-x}") << QStringLiteral("-x");
        QTest::newRow("binary length past the end")
            << QByteArray("{\\rtf1 a\\bin999999 b}") << QStringLiteral("a");
        QTest::newRow("negative binary length") << QByteArray("{\\rtf1 a\\bin-5 b}") << QStringLiteral("ab");
        QTest::newRow("over-long control word")
            << QByteArray("{\\rtf1 a\\" + QByteArray(100000, 'p') + " b}") << QStringLiteral("ab");
    }

    void malformed()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QCOMPARE(rtfToPlainText(rtf), text);
    }

    void deepNestingKeepsOuterState()
    {
        // Groups past the depth bound share one state; closing them all restores the outer one.
        const int depth = 200000;
        const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1251 " + QByteArray(depth, '{') + "\\uc0\\*x"
            + QByteArray(depth, '}') + "\\u1041?\\'c1}";
        QCOMPARE(rtfToPlainText(rtf), QStringLiteral("ББ"));
    }

    void survivesMutatedDocuments()
    {
        // Damaged copies of real documents: no crash, no hang, and never more text than input
        // (every unit of text comes from at least one byte).
        const QList<QByteArray> seeds = { fixture("wordpad_cyrillic.rtf"), fixture("word_cyrillic.rtf") };
        static const QByteArray pieces[] = { "{", "}", "\\", "\\'", "\\u-", "\\uc9", "\\bin", "\\*", "\\par",
            "99999999999", "\\fonttbl", "\\f", "\xff", " " };
        // A fixed seed and a fixed number of rounds: every run tries the same documents.
        QRandomGenerator random(2024);
        constexpr int Rounds = 20000;
        for (int rounds = 0; rounds < Rounds; ++rounds) {
            QByteArray rtf = seeds[rounds % seeds.size()];
            if (rounds % 10 == 0) { // noise that only starts like a document
                rtf = "{\\rtf1 " + QByteArray(random.bounded(4000), Qt::Uninitialized);
                for (qsizetype i = 7; i < rtf.size(); ++i)
                    rtf[i] = char(random.bounded(256));
            }
            for (int edits = random.bounded(1, 12); edits > 0; --edits) {
                const qsizetype at = random.bounded(rtf.size() + 1);
                switch (random.bounded(4)) {
                case 0: rtf.insert(at, pieces[random.bounded(int(std::size(pieces)))]); break;
                case 1: rtf.remove(at, random.bounded(40)); break;
                case 2:
                    if (at < rtf.size())
                        rtf[at] = char(random.bounded(256));
                    break;
                default: rtf.truncate(at); break;
                }
            }
            const QString text = rtfToPlainText(rtf);
            QVERIFY2(text.size() <= rtf.size(), qPrintable(QString::number(rounds)));
        }
    }
};

QTEST_GUILESS_MAIN(TestRtfReader)
#include "tst_rtf_reader.moc"
