/*
 * Checks how bytes become text: which encoding is chosen, whether the UTF-8 scan and repair are
 * right, and how line ends come out. Windows-1251 is the fallback, expected for input that has no
 * RTF mark or byte-order mark at its start and is not valid UTF-8 with a multi-byte character.
 * Tables fix the known cases, a sweep moves one bad byte through a buffer, and random edits are
 * compared with Qt's decoder. Decoding is tested apart from detection, with the encoding passed
 * in.
 */
#include "reader/text_decoding.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

Q_DECLARE_METATYPE(TextEncoding)

namespace {

bool qtFindsValidUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error now, where a stateful decoder would
    // wait for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The call returns a lazy proxy, and the conversion to QString does the decoding. With auto
    // here nothing would be decoded and hasError() would stay false.
    const QString ignored = decoder(bytes);
    return !decoder.hasError();
}

} // namespace

class TestTextDecoding : public QObject {
    Q_OBJECT

private slots:
    void detectEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");

        const QByteArray ascii(100, 'a');
        QTest::newRow("empty") << QByteArray() << TextEncoding::Windows1251;
        QTest::newRow("ASCII only") << QByteArray("Plain words.\r\n") << TextEncoding::Windows1251;
        QTest::newRow("RTF") << QByteArray("{\\rtf1\\ansi \xcf}") << TextEncoding::Rtf;
        QTest::newRow("RTF mark later") << QByteArray(" {\\rtf1}") << TextEncoding::Windows1251;
        QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << TextEncoding::Utf8;
        // The mark decides by itself, though cf fa f0 after it is not valid UTF-8.
        QTest::newRow("byte-order mark, invalid after")
            << QByteArray("\xEF\xBB\xBF\xcf\xfa\xf0") << TextEncoding::Utf8;
        QTest::newRow("UTF-8 Cyrillic") << QStringLiteral("Път").toUtf8() << TextEncoding::Utf8;
        QTest::newRow("UTF-8 four-byte only") << QByteArray("x\xF0\x9F\x98\x80") << TextEncoding::Utf8;
        QTest::newRow("UTF-8 largest code point") << QByteArray("\xF4\x8F\xBF\xBF") << TextEncoding::Utf8;
        QTest::newRow("UTF-8 after long ASCII") << ascii + QStringLiteral("ъ").toUtf8() << TextEncoding::Utf8;
        QTest::newRow("Windows-1251 Cyrillic") << QByteArray("\xcf\xfa\xf2") << TextEncoding::Windows1251;
        // One bad byte after 7000 good ones rules UTF-8 out, so a look at the beginning is not
        // enough.
        QTest::newRow("Windows-1251 after long UTF-8")
            << QStringLiteral("Път ").repeated(1000).toUtf8() + "\xe0" << TextEncoding::Windows1251;
        // Decoded loosely, c0 af would be a slash, 0x2F, which fits in one byte; UTF-8 allows the
        // shortest form alone.
        QTest::newRow("overlong two bytes") << QByteArray("\xC0\xAF") << TextEncoding::Windows1251;
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << TextEncoding::Windows1251;
        QTest::newRow("overlong four bytes") << QByteArray("\xF0\x80\x80\xAF") << TextEncoding::Windows1251;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << TextEncoding::Windows1251;
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << TextEncoding::Windows1251;
        QTest::newRow("sequence cut at the end")
            << QStringLiteral("Пъ").toUtf8().chopped(1) << TextEncoding::Windows1251;
        QTest::newRow("lone continuation") << ascii + "\x80" + ascii << TextEncoding::Windows1251;
    }

    void detectEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        // The :: reaches the free function, which this method's own name hides.
        QCOMPARE(::detectEncoding(bytes), encoding);
    }

    void fastPathSeesEveryOffset()
    {
        // The scan takes sixteen bytes at a time; a byte at any offset must count, and a
        // sequence may straddle any two blocks.
        for (int at = 0; at < 48; ++at) {
            QByteArray bytes(48, 'x');
            bytes[at] = '\x80';
            QVERIFY2(!scanUtf8(bytes).valid, qPrintable(QString::number(at)));
            // The bad byte becomes the two bytes of one Cyrillic letter, 49 in all; with at = 15
            // they lie in different blocks.
            bytes.replace(at, 1, "\xd0\xb0");
            QVERIFY(scanUtf8(bytes).valid && scanUtf8(bytes).multiByte);
        }
        // Prefixes of 0, 1 and 3 bytes shift the two-byte letters, so they start at even offsets
        // or at odd ones.
        for (const QByteArray &prefix : { QByteArray(), QByteArray("x"), QByteArray("\xE2\x80\x94") }) {
            const QByteArray cyrillic = prefix + QStringLiteral("ж").repeated(40).toUtf8();
            QVERIFY(scanUtf8(cyrillic).valid);
            // Starts past the prefix, since 'x' written over the prefix 'x' would leave the bytes
            // valid.
            for (qsizetype at = prefix.size(); at < cyrillic.size(); ++at) {
                QByteArray broken = cyrillic;
                broken[at] = 'x'; // a lead without its continuation, or a continuation without its lead
                QVERIFY2(!scanUtf8(broken).valid, qPrintable(QString::number(at)));
                broken[at] = '\xC1'; // an overlong lead
                QVERIFY2(!scanUtf8(broken).valid, qPrintable(QString::number(at)));
            }
        }
    }

    void scanAndRepairAgreeWithQt()
    {
        // Mutated UTF-8 hits the corner cases of the validator; Qt's strict decoder is the reference,
        // and, like ours, it gives one U+FFFD for each byte outside a valid sequence.
        QRandomGenerator random(8);
        const QByteArray seed = QStringLiteral("Ако в ръката ти € и 😀 — ok, 中 ще стане ясно").toUtf8();
        static const char interesting[] = { '\x80', '\xBF', '\xC0', '\xC1', '\xC2', '\xDF', '\xE0', '\xED',
            '\xEF', '\xF0', '\xF4', '\xF5', '\xFF', 'a' };
        for (int round = 0; round < 20000; ++round) {
            // The slice may start or end inside a character, so it can be invalid before any edit.
            QByteArray bytes = seed.mid(random.bounded(seed.size()), random.bounded(64));
            for (int edits = random.bounded(1, 4); edits > 0 && !bytes.isEmpty(); --edits)
                bytes[random.bounded(bytes.size())] = interesting[random.bounded(int(sizeof interesting))];
            QCOMPARE(scanUtf8(bytes).valid, qtFindsValidUtf8(bytes));
            const QByteArray repaired = toValidUtf8(bytes);
            QVERIFY(scanUtf8(repaired).valid);
            // Valid output alone would also pass for a repair that lost text, so what it decodes
            // to must match too.
            QCOMPARE(QString::fromUtf8(repaired), QString::fromUtf8(bytes));
        }
    }

    void lineEnds_data()
    {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        // These bytes are ASCII, the same in both encodings, so each case is run under both.
        const struct {
            const char *name;
            QByteArray bytes;
            QString text;
        } cases[] = {
            { "CR LF", "a\r\nb\r\n", "a\nb\n" },
            { "lone CR", "a\rb\r", "a\nb\n" },
            { "LF stays", "a\nb", "a\nb" },
            { "LF CR is two breaks", "a\n\rb", "a\n\nb" },
            { "CR CR LF", "\r\r\n", "\n\n" },
            { "CR at the very end", "a\r", "a\n" },
            { "blank lines", "\r\n\r\n\r\nx", "\n\n\nx" },
        };
        for (const auto &c : cases) {
            QTest::addRow("Windows-1251, %s", c.name) << TextEncoding::Windows1251 << c.bytes << c.text;
            QTest::addRow("UTF-8, %s", c.name) << TextEncoding::Utf8 << c.bytes << c.text;
        }
        QTest::newRow("Windows-1251 Cyrillic")
            << TextEncoding::Windows1251 << QByteArray("\xcf\xfa\xf2\r\n\xe8") << QStringLiteral("Път\nи");
        QTest::newRow("UTF-8, mark dropped")
            << TextEncoding::Utf8 << QByteArray("\xEF\xBB\xBF\xd0\x9f\r") << QStringLiteral("П\n");
        // d0 lacks its continuation and gives one mark, and the CR LF after it still counts as one
        // break; e2 82 is cut short and gives two.
        QTest::newRow("UTF-8, invalid bytes")
            << TextEncoding::Utf8 << QByteArray("\xd0\r\n\xe2\x82") << QStringLiteral("\uFFFD\n\uFFFD\uFFFD");
    }

    void lineEnds()
    {
        QFETCH(TextEncoding, encoding);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeText(bytes, encoding), text);
    }
};

QTEST_GUILESS_MAIN(TestTextDecoding)
#include "tst_text_decoding.moc"
