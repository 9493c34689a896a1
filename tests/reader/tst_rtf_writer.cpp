/*
 * Sends plain text through plainTextToRtf() and back through rtfToPlainText(), and requires the
 * same string, code unit for code unit. One table holds chosen awkward texts, and a seeded
 * generator supplies 500 more. A writer and a reader that shared a mistake would still agree, so
 * the last test compares the RTF itself with fixed escapes and a fixed header.
 */
#include "reader/rtf_reader.h"
#include "reader/rtf_writer.h"

#include <QRandomGenerator>
#include <QTest>

class TestRtfWriter : public QObject {
    Q_OBJECT

private slots:
    void readsBackExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("Cyrillic") << QStringLiteral(
            "Под игото\nРоман из живота на българите в предвечерието на освобождението");
        QTest::newRow("Latin outside the code page") << QStringLiteral("café naïve Ærø Łódź");
        QTest::newRow("CJK") << QStringLiteral("中文字，日本語");
        QTest::newRow("emoji and flags") << QStringLiteral("😀 и 🇧🇬");
        QTest::newRow("tabs") << QStringLiteral("\tа\tб\t\t");
        QTest::newRow("empty lines") << QStringLiteral("\n\n\nтекст\n\n");
        QTest::newRow("only a line end") << QStringLiteral("\n");
        QTest::newRow("trailing line end") << QStringLiteral("ред\n");
        QTest::newRow("braces and backslashes") << QStringLiteral("{\\}\\\\par{} \\u1041? \\'c1");
        // RTF takes one space after a control word as its delimiter. The space before 2 follows a
        // tab, written as "\tab ", so it must come out as a second space and not be swallowed.
        QTest::newRow("spaces after escapes") << QStringLiteral("Я 1\t 2\n 3 中 4");
        QTest::newRow("digits after escapes") << QStringLiteral("中1\u20132Я3");
        QTest::newRow("punctuation of the code page") << QStringLiteral("„Да“ – каза той — € № ©");
        QTest::newRow("control characters") << QStringLiteral("a\rb") + QChar(0) + QChar(1) + QChar(0x7F);
        QTest::newRow("replacement character") << QStringLiteral("\uFFFD");
        // Neither half has its partner, so the text is not valid UTF-16; both must still return as
        // they are.
        QTest::newRow("lone surrogates") << QString(QChar(0xD800)) + "x" + QChar(0xDC00);
    }

    void readsBackExactly()
    {
        QFETCH(QString, text);
        const QByteArray rtf = plainTextToRtf(text);
        QCOMPARE(rtfToPlainText(rtf), text);
        // A word processor takes 7-bit files without guessing an encoding.
        QVERIFY(std::all_of(rtf.begin(), rtf.end(), [](char c) { return uchar(c) < 0x80; }));
    }

    void randomTextsReadBackExactly()
    {
        QRandomGenerator random(1251);
        // Picking a range first keeps ASCII, Cyrillic and surrogates frequent; drawn evenly from
        // all 65536 units, surrogates would be about 3%.
        const char16_t ranges[][2] = { { 0x00, 0x7F }, { 0x0400, 0x045F }, { 0x80, 0x2122 },
            { 0xD800, 0xDFFF }, { 0x0000, 0xFFFF } };
        for (int round = 0; round < 500; ++round) {
            QString text(random.bounded(200), Qt::Uninitialized);
            for (QChar &c : text) {
                const auto &range = ranges[random.bounded(int(std::size(ranges)))];
                // The upper bound is exclusive, hence the + 1, added as int because 0xFFFF + 1
                // does not fit in 16 bits.
                c = QChar(char16_t(random.bounded(int(range[0]), int(range[1]) + 1)));
            }
            QCOMPARE(rtfToPlainText(plainTextToRtf(text)), text);
        }
    }

    void wordProcessorForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("part");
        QTest::newRow("Cyrillic as a code page byte") << QStringLiteral("Я") << QByteArray("\\'df");
        QTest::newRow("other as signed unicode") << QStringLiteral("中") << QByteArray("\\u20013?");
        QTest::newRow("surrogates as negatives") << QStringLiteral("😀") << QByteArray("\\u-10179?\\u-8704?");
        QTest::newRow("line end as paragraph mark") << QStringLiteral("a\nb") << QByteArray("a\\par\r\nb");
        QTest::newRow("tab") << QStringLiteral("a\tb") << QByteArray("a\\tab b");
    }

    void wordProcessorForm()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, part);
        const QByteArray rtf = plainTextToRtf(text);
        QVERIFY(
            rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}"));
        QVERIFY2(rtf.contains(part), rtf.constData());
        QVERIFY(rtf.trimmed().endsWith('}'));
    }
};

QTEST_GUILESS_MAIN(TestRtfWriter)
#include "tst_rtf_writer.moc"
