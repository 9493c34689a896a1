/*
 * Checks the cp1251 functions, starting from an outside reference: the system's iconv program
 * confirms toUnicode for the single bytes. Two further tests then lean on toUnicode, one to prove
 * fromUnicode its inverse over every UTF-16 code unit, the other to compare decode byte by byte.
 * The last checks that decodeInto keeps the storage a string already has.
 */
#include "reader/cp1251.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {

struct IconvRun {
    bool ok = false;
    QByteArray output;
};

IconvRun iconvToUtf16(const QByteArray &input)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), { "-f", "CP1251", "-t", "UTF-16LE" });
    if (!iconv.waitForStarted())
        return {};
    iconv.write(input);
    // iconv reads until its input ends; left open, the channel would keep it waiting until
    // waitForFinished times out.
    iconv.closeWriteChannel();
    iconv.waitForFinished();
    return { iconv.exitStatus() == QProcess::NormalExit && iconv.exitCode() == 0,
        iconv.readAllStandardOutput() };
}

} // namespace

class TestCp1251 : public QObject {
    Q_OBJECT

private slots:
    void tableMatchesIconv()
    {
        QByteArray bytes;
        for (int b = 0; b < 256; ++b) {
            // One refused byte would fail the whole run, so 255 go in and 510 must come out.
            if (b != 0x98)
                bytes += char(b);
        }
        const IconvRun all = iconvToUtf16(bytes);
        QVERIFY2(all.ok, "iconv must be installed and know CP1251");
        QCOMPARE(all.output.size(), 2 * bytes.size());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // UTF-16LE puts the low byte first: 0xC0 comes back as 10 04, joined to 0x0410.
            // Without uchar, bytes from 0x80 up could turn negative.
            const char16_t expected = uchar(all.output[2 * i]) | uchar(all.output[2 * i + 1]) << 8;
            QCOMPARE(cp1251::toUnicode(uchar(bytes[i])).unicode(), expected);
        }

        // The one byte without a character: iconv refuses it, we show U+FFFD.
        QVERIFY(!iconvToUtf16("\x98").ok);
        QCOMPARE(cp1251::toUnicode(0x98), QChar(0xFFFD));
    }

    void encodingIsTheExactInverse()
    {
        int representable = 0;
        for (int u = 0; u <= 0xFFFF; ++u) {
            if (const auto byte = cp1251::fromUnicode(QChar(char16_t(u)))) {
                ++representable;
                QCOMPARE(cp1251::toUnicode(*byte).unicode(), char16_t(u));
            }
        }
        QCOMPARE(representable, 255); // every byte but 0x98, and nothing else
        QVERIFY(!cp1251::fromUnicode(QChar(0xFFFD)));
    }

    void bulkDecodeMatchesTable()
    {
        // Lengths and offsets around the eight-byte ASCII fast path, ASCII runs mixed with Cyrillic.
        QRandomGenerator random(1251);
        QByteArray pool(4096, Qt::Uninitialized);
        for (char &c : pool)
            c = char(random.bounded(4) ? random.bounded(0x20, 0x7F) : random.bounded(0x80, 0x100));
        for (int offset = 0; offset < 9; ++offset) {
            for (int length = 0; length < 70; ++length) {
                // 301 is odd, so the nine offsets cover all eight alignments relative to the pool;
                // the furthest slice ends at 2408 + 69 = 2477, within the 4096 bytes.
                const QByteArrayView bytes = QByteArrayView(pool).sliced(offset * 301, length);
                const QString decoded = cp1251::decode(bytes);
                QCOMPARE(decoded.size(), bytes.size());
                for (qsizetype i = 0; i < bytes.size(); ++i)
                    QCOMPARE(decoded[i], cp1251::toUnicode(uchar(bytes[i])));
            }
        }
    }

    void decodeIntoReusesTheBuffer()
    {
        QString buffer;
        cp1251::decodeInto(buffer, "\xcf\xfa\xf0\xe2\xe0 \xe3\xeb\xe0\xe2\xe0 \xe8 \xe2\xf2\xee\xf0\xe0");
        // The second text has 5 characters against 19, so it fits the storage already there.
        const QChar *storage = buffer.constData();
        cp1251::decodeInto(buffer, "\xd2\xf0\xe5\xf2\xe0");
        QCOMPARE(buffer, QStringLiteral("Трета"));
        QCOMPARE(buffer.constData(), storage);
    }
};

QTEST_GUILESS_MAIN(TestCp1251)
#include "tst_cp1251.moc"
