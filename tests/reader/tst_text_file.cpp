/*
 * Checks the reading and saving of text files, from Windows-1251, UTF-8 or RTF bytes to the
 * QString a reader sees. The helpers build bytes and texts, some from seeded random generators,
 * and the tests feed them in through real files, through a source callback that hands out blocks,
 * or straight from memory. The results are compared with a decoding of the whole input at once or
 * with a text known beforehand, both as one string and as windows cut from it. The background
 * tests hold the reading thread at a semaphore, so what is looked at before the release and after
 * the wait depends on that order.
 */
#include "reader/cp1251.h"
#include "reader/rtf_writer.h"
#include "reader/text_file.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <cstring>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

// Test rows carry these two types through addColumn and QFETCH, which store their values by
// metatype.
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(TextFileError::Reason)

namespace {

// QFINDTESTDATA gives an empty string when it finds no such file, so a lost fixture shows up later
// as a load error or an empty text.
QString fixturePath(const QString &name) { return QFINDTESTDATA("fixtures/text/" + name); }

// A file that cannot be opened gives the same empty array as an empty file, so callers must notice
// an empty result themselves.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly empties a file that is already there. An empty array still creates the file and counts
// as success, since 0 bytes written equals its size.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The pair has to go first: replacing lone CRs before it would turn "\r\n" into two line ends.
// "\n\r" is no pair and gives two, as in "a\n\rb" to "a\n\nb".
QString withParagraphBreaks(QString text) { return text.replace("\r\n", "\n").replace('\r', '\n'); }

// Gives one byte for each UTF-16 unit, so the result is as long as the text. A unit without a
// Windows-1251 byte becomes '?', which no longer decodes to the original; texts meant to come back
// unchanged must avoid such characters.
QByteArray toCp1251(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes += char(cp1251::fromUnicode(c).value_or('?'));
    return bytes;
}

// Bulgarian words, with line ends and, where the encoding has them, characters past U+FFFF.
QString sampleText(QRandomGenerator &random, qsizetype size, const QStringList &lineEnds, bool emoji)
{
    static const QStringList words = { "планина", "вода", "и", "„Хайде!“", "–", "щурец", "ЖЪЛТ", "й",
        "ябълка", "3,14", "\t", "ь", "сън" };
    QString text;
    // The size is a lower bound in UTF-16 units: the last word and its separator may run past it.
    while (text.size() < size) {
        text += words[random.bounded(words.size())];
        // Of ten equally likely picks, 0 and 1 give a line end, 2 gives characters outside
        // Windows-1251 and the rest a space. With no line ends to choose from, 0 and 1 fall
        // through to the space, so bounded() is not asked for an index into an empty list.
        const int pick = random.bounded(10);
        if (pick < 2 && !lineEnds.isEmpty())
            text += lineEnds[random.bounded(lineEnds.size())];
        else if (pick == 2 && emoji)
            text += random.bounded(2) ? "😀" : "ѝ🇧🇬"; // ѝ is not in Windows-1251 either
        else
            text += ' ';
    }
    return text;
}

// Line ends and multi-byte characters on both sides of each multiple of 4096 bytes, where
// the index puts its checkpoints.
QByteArray aroundCheckpoints(bool utf8)
{
    const QByteArrayList features = utf8
        ? QByteArrayList { "\r\n", "\xF0\x9F\x98\x80", "\xD0\xB6", "\xE2\x80\x93", "\r" }
        : QByteArrayList { "\r\n", "\xE6", "\r", "\n\r" };
    QByteArray bytes;
    for (int k = 1; k <= 40; ++k) {
        // The offset runs from -5 to +3 around the multiple, and the feature changes with k too.
        // For k = 11 in UTF-8 the offset is 2 - 5 = -3 and the feature is number 1, the four-byte
        // emoji: three of its bytes lie before 45056 and one after. The four Windows-1251 features
        // meet all nine offsets within the first 36 rounds.
        const qsizetype target = qsizetype(k) * 4096 + (k % 9) - 5;
        // The padding length stays positive: neighbouring targets are at least 4096 - 8 = 4088
        // bytes apart, and a feature takes four bytes at most.
        bytes += QByteArray(target - bytes.size(), 'a');
        bytes += features[k % features.size()];
    }
    return bytes;
}

// Gives the bytes through BookText::read's source, a block at a time.
BookText::ReadBlock blocksOf(const QByteArray &bytes)
{
    // The source holds a reference to the array, which must outlive it, while the position belongs
    // to the closure and moves on with each call.
    return [&bytes, at = qsizetype(0)](char *into, qint64 max) mutable {
        // The last block is cut to what is left; after that the source returns 0 for the end.
        const qint64 n = std::min<qint64>(max, bytes.size() - at);
        std::memcpy(into, bytes.constData() + at, n);
        at += n;
        return n;
    };
}

// Windows of the book agree with the text at every `step` units.
bool windowsAgree(const BookText &book, const QString &text, qsizetype step)
{
    // Each window is three units longer than the step, so neighbours overlap and the seams between
    // them are compared too. The last start may equal the text's size, where both sides must be
    // empty.
    for (qsizetype from = 0; from <= text.size(); from += step) {
        if (book.mid(from, step + 3) != text.mid(from, step + 3))
            return false;
    }
    return true;
}

} // namespace

// QTest runs the private slots as tests; a slot ending in _data fills the rows for the slot of the
// same name without the ending, which then runs once for each row.
class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    void plainFilesInEachEncodingAgree()
    {
        // One Bulgarian text saved three ways; Qt's UTF-8 decoder reads the reference copy.
        const QString reference = QString::fromUtf8(readAll(fixturePath("bulgarian_utf8.txt")));
        // Without this check a missing reference would be an empty string, and the failure would
        // be blamed on the loaders in the loop below.
        QVERIFY(reference.startsWith(QStringLiteral("Родината\n\nПланината")));
        const struct {
            const char *file;
            TextEncoding encoding;
        } files[] = {
            { "bulgarian_utf8.txt", TextEncoding::Utf8 },
            { "bulgarian_cp1251_crlf.txt", TextEncoding::Windows1251 },
            { "bulgarian_utf8_bom_cr.txt", TextEncoding::Utf8 },
        };
        for (const auto &f : files) {
            const LoadedText loaded = loadTextFile(fixturePath(f.file));
            QVERIFY(!loaded.error);
            QCOMPARE(loaded.encoding, f.encoding);
            QCOMPARE(loaded.text, reference);
            // The same file goes through the second loader as well, so the plain string and the
            // book cannot drift apart in encoding, mark or line ends.
            const LoadedBook book = loadBookText(fixturePath(f.file));
            QVERIFY(!book.error);
            QCOMPARE(book.text.toString(), reference);
        }
    }

    void rtfFileIsReadAsRtf()
    {
        const LoadedText loaded = loadTextFile(fixturePath("wordpad_cyrillic.rtf"));
        QVERIFY(!loaded.error);
        QCOMPARE(loaded.encoding, TextEncoding::Rtf);
        QCOMPARE(loaded.text, QString::fromUtf8(readAll(fixturePath("wordpad_cyrillic.txt"))));
        const LoadedBook book = loadBookText(fixturePath("wordpad_cyrillic.rtf"));
        QCOMPARE(book.text.encoding(), TextEncoding::Rtf);
        QCOMPARE(book.text.toString(), loaded.text);
    }

    void emptyFileIsEmptyText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("празен.txt");
        // Writing nothing still creates the file, so this is an existing file of 0 bytes and not a
        // missing one.
        QVERIFY(writeFile(path, {}));
        const LoadedText loaded = loadTextFile(path);
        QVERIFY(!loaded.error);
        QVERIFY(loaded.text.isEmpty());
        const LoadedBook book = loadBookText(path);
        QVERIFY(!book.error);
        QCOMPARE(book.text.length(), 0);
        QCOMPARE(book.text.mid(0, 10), QString());
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TextFileError::Reason>("reason");
        QTest::newRow("missing") << "няма го.txt" << TextFileError::Reason::Missing;
        QTest::newRow("folder") << "папка" << TextFileError::Reason::NotAFile;
#ifdef Q_OS_UNIX
        // Opening a pipe would wait for a writer for ever.
        QTest::newRow("named pipe") << "тръба" << TextFileError::Reason::NotAFile;
#endif
    }

    void unreadableFiles()
    {
        QFETCH(QString, name);
        QFETCH(TextFileError::Reason, reason);
        QTemporaryDir dir;
        // The folder and the pipe are made for each row, whichever the row asks for; the name of
        // the "missing" row is the one that is never created.
        QVERIFY(QDir(dir.path()).mkdir("папка"));
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("тръба")).constData(), 0600), 0);
#endif
        const QString path = dir.filePath(name);
        const LoadedText loaded = loadTextFile(path);
        QVERIFY(loaded.error);
        QCOMPARE(loaded.error->reason, reason);
        const QString message = loaded.error->message();
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("не може да бъде прочетен")), qPrintable(message));
        // Both loaders must refuse for the same reason, and for the pipe both must do so without
        // opening it.
        const LoadedBook book = loadBookText(path);
        QVERIFY(book.error);
        QCOMPARE(book.error->reason, reason);
    }

    void fileWithoutPermission()
    {
#ifdef Q_OS_UNIX
        // Root passes over the permission bits, so the load would succeed and the test would fail
        // for no fault of the reader.
        if (::geteuid() == 0)
            QSKIP("root may read any file");
#endif
        QTemporaryDir dir;
        const QString path = dir.filePath("заключен.txt");
        QVERIFY(writeFile(path, "text"));
        // The owner keeps only the right to write, so the file exists and is a regular file but
        // cannot be opened for reading.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        const LoadedText loaded = loadTextFile(path);
        QVERIFY(loaded.error);
        QCOMPARE(loaded.error->reason, TextFileError::Reason::NoPermission);
        QVERIFY(loaded.error->message().contains(QStringLiteral("нямате право")));
    }

    void largeFileOutlivesChangesToItsFile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("removed") << "remove";
        QTest::newRow("shortened in place by another program") << "shorten";
        QTest::newRow("rewritten in place") << "rewrite";
    }

    void largeFileOutlivesChangesToItsFile()
    {
        // Once loaded, a book must not depend on its file: not even a file of many megabytes.
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString path = dir.filePath("голяма.txt");
        QString text;
        // 9 << 20 is 9437184 units. Every character of the line has a Windows-1251 byte, so the
        // file has as many bytes as the text has units and nothing turns into '?'.
        for (int line = 0; text.size() < (qsizetype(9) << 20); ++line)
            text += QStringLiteral("Ред %1 от дългата книга – „край“\r\n").arg(line);
        QVERIFY(writeFile(path, toCp1251(text)));
        BookText copy;
        {
            // The loaded book goes away at the end of this block, so only the copy keeps the text
            // alive when the file is changed.
            const LoadedBook loaded = loadBookText(path);
            QVERIFY(!loaded.error);
            copy = loaded.text;
        }
        // Loaded whole: the rest of the file arrives in the background (a change before then is
        // another test's).
        copy.length();
        if (change == "remove") {
            QVERIFY(QFile::remove(path));
        } else {
            // ReadWrite keeps the contents, whereas WriteOnly would empty the file first and make
            // "shorten" and "rewrite" the same case.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            if (change == "shorten")
                QVERIFY(file.resize(100));
            else
                QVERIFY(file.write(QByteArray(4096, 'x')) == 4096);
        }
        const QString expected = withParagraphBreaks(text);
        QCOMPARE(copy.encoding(), TextEncoding::Windows1251);
        QCOMPARE(copy.length(), expected.size());
        QCOMPARE(copy.mid(0, 40), expected.left(40));
        QCOMPARE(copy.mid(expected.size() - 40), expected.right(40));
        QCOMPARE(copy.toString(), expected);
    }

    void fileChangedWhileItsRestIsRead_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("background");
        for (const bool background : { false, true }) {
            const char *way = background ? "in the background" : "at once";
            QTest::addRow("removed, read %s", way) << "remove" << background;
            QTest::addRow("shortened, read %s", way) << "shorten" << background;
            QTest::addRow("rewritten, read %s", way) << "rewrite" << background;
        }
    }

    void fileChangedWhileItsRestIsRead()
    {
        // Another program changes the file after the first block has been read: the book holds
        // the bytes as they came, whole or shortened, and never reads a byte twice; what was
        // handed out of the first block stays as it was.
        QFETCH(QString, change);
        QFETCH(bool, background);
        QTemporaryDir dir;
        const QString path = dir.filePath("четена.txt");
        QString text;
        // More than 300000 bytes in blocks of 65536 make at least five reads, so there is plenty
        // left to read when the second one changes the file.
        for (int line = 0; text.size() < 300000; ++line)
            text += QStringLiteral("Ред %1 – „край“\r\n").arg(line);
        const QByteArray original = toCp1251(text);
        QVERIFY(writeFile(path, original));
        // This handle stays open through the change. On Unix it goes on reading a removed file to
        // its old end, which is why "remove" still expects every byte.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        constexpr qint64 block = 65536;
        QByteArray delivered;
        int reads = 0;
        bool changed = false;
        const auto source = [&](char *into, qint64 max) {
            // The count is compared before it is raised, so the change happens inside the second
            // call, when the first block has been delivered. Shortened to 100000 bytes, the file
            // then has 100000 - 65536 = 34464 bytes left to give.
            if (reads++ == 1) {
                QFile other(path);
                if (change == "remove")
                    changed = other.remove();
                else if (!other.open(QIODevice::ReadWrite))
                    changed = false;
                else if (change == "shorten")
                    changed = other.resize(100000);
                else
                    changed = other.write(QByteArray(original.size(), 'x')) == original.size();
            }
            const qint64 got = file.read(into, max);
            // A failed read returns -1, and append() would take a negative length as a request to
            // measure a zero-terminated string in the buffer.
            delivered.append(into, std::max<qint64>(got, 0));
            return got;
        };
        // Both ways get the same source and block size. In the background only one block is read
        // before the call returns, and the empty callback means that nobody is told of a changed
        // encoding.
        const std::optional<BookText> book = background
            ? BookText::readInBackground(original.size(), source, block, {}, block)
            : BookText::read(original.size(), source, block);
        QVERIFY(book);
        const QString first = book->mid(0, 1000);
        QCOMPARE(first, decodeText(original.first(block), TextEncoding::Windows1251).left(1000));
        book->length(); // waits for the rest
        // The source may run on another thread, so its variables are looked at only after length()
        // has waited for the rest.
        QVERIFY(changed);
        QCOMPARE(book->mid(0, 1000), first);
        QVERIFY(delivered.startsWith(original.first(block)));
        QCOMPARE(delivered.size(), change == "shorten" ? 100000 : original.size());
        // The expected text comes from the bytes that were delivered and not from the original
        // ones, because after "rewrite" everything past the first block is 'x'.
        const TextEncoding encoding = detectEncoding(delivered);
        QCOMPARE(book->encoding(), encoding);
        const QString expected = decodeText(delivered, encoding);
        QCOMPARE(book->toString(), expected);
        QVERIFY(windowsAgree(*book, expected, 997));
    }

    void restArrivesInTheBackground_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("redecides");
        QString prose;
        for (int line = 0; prose.size() < 60000; ++line)
            prose += QStringLiteral("Ред %1 – „Под игото“, глава %1.\n").arg(line);
        // 23 bytes repeated 3000 times make 69000, far more than the three blocks read at first,
        // so the first part holds nothing that tells the encodings apart.
        const QByteArray ascii = QByteArray("Line of plain letters.\n").repeated(3000);
        QTest::newRow("Windows-1251") << toCp1251(prose) << false;
        QTest::newRow("UTF-8") << prose.toUtf8() << false;
        // The mark settles on UTF-8, so the bad byte far in changes no decision. In the last row
        // the same kind of byte comes without a mark and does.
        QTest::newRow("UTF-8 with a mark and a bad byte far in")
            << QByteArray("\xEF\xBB\xBF") + prose.toUtf8() + "\xFF." << false;
        QTest::newRow("plain letters, then Windows-1251 far in") << ascii + toCp1251(prose) << false;
        QTest::newRow("UTF-8, then a byte that is no UTF-8 far in") << prose.toUtf8() + "\xE0 край" << true;
    }

    void restArrivesInTheBackground()
    {
        // The first part is there at once; the rest waits for its blocks, which the test lets
        // through only after it has read the first part. The text comes out as a whole reading
        // gives it, and a first part handed out as UTF-8 that the rest shows to be Windows-1251
        // is told, once.
        QFETCH(QByteArray, bytes);
        QFETCH(bool, redecides);
        constexpr qsizetype block = 4096;
        QSemaphore gate;
        qsizetype at = 0;
        const auto source = [&](char *into, qint64 max) -> qint64 {
            // Three blocks, 12288 bytes, pass freely; each later call needs a permit, and the
            // semaphore starts with none.
            if (at >= 3 * block)
                gate.acquire();
            const qint64 n = std::min<qint64>(max, bytes.size() - at);
            std::memcpy(into, bytes.constData() + at, n);
            at += n;
            return n;
        };
        // Atomic because the callback may run on the reading thread while the test's own thread
        // holds the counter.
        std::atomic<int> redecisions { 0 };
        const std::optional<BookText> book = BookText::readInBackground(
            bytes.size(), source, 3 * block, [&] { ++redecisions; }, block);
        QVERIFY(book);
        QVERIFY(!book->isComplete());
        QVERIFY(book->hasArrived(2000));
        // Each row has at least 60000 bytes, so this asks for unit 30000 or later, which 12288
        // bytes cannot reach, as a unit takes at least one byte.
        QVERIFY(!book->hasArrived(bytes.size() / 2));
        // Must be taken before the gate opens, since it has to show what a reader was given while
        // the rest was still unknown.
        const QString first = book->mid(0, 2000);
        const TextEncoding encoding = detectEncoding(bytes);
        const QString expected = decodeText(bytes, encoding);
        // Far more permits than there are blocks, so no later read waits again.
        gate.release(1000000);
        QCOMPARE(book->length(), expected.size());
        QVERIFY(book->isComplete());
        QCOMPARE(book->encoding(), encoding);
        QCOMPARE(book->toString(), expected);
        QVERIFY(windowsAgree(*book, expected, 997));
        // Lets the pool finish before counting, so that a late or second notice is seen, and
        // before the locals that the source refers to go away.
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(redecisions.load(), redecides ? 1 : 0);
        // 2000 units take at most 6000 bytes of UTF-8: three for a single unit, four for a pair.
        // The cut at 6000 may split a character, but only behind the part compared.
        if (redecides)
            QCOMPARE(first, QString::fromUtf8(bytes.first(6000)).left(2000));
        else
            QCOMPARE(first, expected.left(2000));
    }

    void droppedTextIsNotReadToItsEnd()
    {
        // Nobody holds the text any more: its reading stops at the next block.
        const QByteArray bytes(400 * 4096, 'a');
        QSemaphore gate;
        std::atomic<int> reads { 0 };
        const auto source = [&](char *into, qint64 max) -> qint64 {
            // The first two calls fill the first part; the third waits until the book has been
            // dropped.
            if (++reads > 2)
                gate.acquire();
            std::memset(into, 'a', max);
            return max;
        };
        {
            const std::optional<BookText> book
                = BookText::readInBackground(bytes.size(), source, 2 * 4096, {}, 4096);
            QVERIFY(book);
            QVERIFY(!book->isComplete());
        }
        // Enough permits for all 400 blocks, so a reading that did not stop would run to the end
        // and show in the count.
        gate.release(1000);
        QThreadPool::globalInstance()->waitForDone();
        // Two reads for the first part and one held at the gate make three; the limit leaves room
        // for one more.
        QVERIFY2(reads.load() <= 4, qPrintable(QString::number(reads.load())));
    }

    void readFailureGivesNoText()
    {
        const QByteArray bytes(100000, 'a');
        int reads = 0;
        // Two blocks succeed and the third reports -1. What had arrived by then must not come back
        // as a shorter text.
        const auto failing = [&](char *into, qint64 max) -> qint64 {
            std::memset(into, 'a', max);
            return ++reads < 3 ? max : -1;
        };
        QVERIFY(!BookText::read(bytes.size(), failing, 4096));
    }

    void readInBlocks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("blockBytes");
        QTest::addColumn<TextEncoding>("encoding");

        QRandomGenerator random(20);
        const QByteArray cp1251 = toCp1251(sampleText(random, 50000, { "\r\n" }, false));
        QTest::newRow("Windows-1251 decided by the first block")
            << cp1251 << qsizetype(4096) << TextEncoding::Windows1251;
        const QByteArray utf8 = sampleText(random, 50000, { "\r\n", "\r" }, true).toUtf8();
        QTest::newRow("UTF-8 read in blocks") << utf8 << qsizetype(4096) << TextEncoding::Utf8;
        QByteArray strayFarIn = utf8;
        // A single byte near the end overrules a text that looked like UTF-8 in every block before
        // it, so the whole has to be read as Windows-1251.
        strayFarIn[strayFarIn.size() - 10] = '\xE0';
        QTest::newRow("UTF-8 contradicted by a byte in the last block")
            << strayFarIn << qsizetype(4096) << TextEncoding::Windows1251;
        QTest::newRow("byte-order mark, invalid byte in the last block")
            << "\xEF\xBB\xBF" + strayFarIn << qsizetype(4096) << TextEncoding::Utf8;
        // Plain letters fit both encodings; the rows expect Windows-1251 for them and for no bytes
        // at all.
        QTest::newRow("ASCII only") << QByteArray(30000, 'a') + "\r\n"
                                    << qsizetype(4096) << TextEncoding::Windows1251;
        QTest::newRow("empty") << QByteArray() << qsizetype(4096) << TextEncoding::Windows1251;
        QTest::newRow("exactly one block") << utf8 << utf8.size() << TextEncoding::Utf8;
        QTest::newRow("RTF in blocks")
            << plainTextToRtf(QStringLiteral("Глава\nпърва 😀")) << qsizetype(7) << TextEncoding::Rtf;
        // The first block holds EF BB only, so the mark can be recognised only once the next block
        // is there.
        QTest::newRow("byte-order mark cut by the first block")
            << "\xEF\xBB\xBF" + utf8.first(100) << qsizetype(2) << TextEncoding::Utf8;

        // A block ends between the CR and LF of a pair, where the index puts a checkpoint.
        QTest::newRow("CR LF across a block boundary, Windows-1251") << "\xE0" + QByteArray(4094, 'a')
                + "\r\n" + cp1251 << qsizetype(4096) << TextEncoding::Windows1251;
        // 4095 letters and the CR fill the first 4096 bytes exactly, which leaves the LF as the
        // first byte of the second block.
        QTest::newRow("CR LF across a block boundary, UTF-8")
            << QByteArray(4095, 'a') + "\r\n" + utf8 << qsizetype(4096) << TextEncoding::Utf8;
        // Blocks end inside each kind of sequence, at and around the checkpoints.
        const QByteArray edges = aroundCheckpoints(true);
        // Blocks of 4095 and 4097 drift one byte further from the checkpoints each time, and
        // blocks of 3 cut every four-byte character.
        for (const qsizetype block : { 4096, 4095, 4097, 1000, 3 }) {
            QTest::addRow("UTF-8 sequences cut by blocks of %lld", qlonglong(block))
                << edges << block << TextEncoding::Utf8;
        }
    }

    void readInBlocks()
    {
        // However the blocks fall, the text is the one that the bytes decoded whole give: the
        // encoding told from all of them, every window the same.
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, blockBytes);
        QFETCH(TextEncoding, encoding);
        // Checks the row's own expectation on the whole bytes first, so a wrong row is not
        // mistaken for a fault in the block reading.
        QCOMPARE(detectEncoding(bytes), encoding);
        const std::optional<BookText> book = BookText::read(bytes.size(), blocksOf(bytes), blockBytes);
        QVERIFY(book);
        QCOMPARE(book->encoding(), encoding);
        const QString expected = decodeText(bytes, encoding);
        QCOMPARE(book->length(), expected.size());
        QCOMPARE(book->toString(), expected);
        QVERIFY(windowsAgree(*book, expected, 61));
    }

    void savedRtfLoadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Под игото.txt");
        QVERIFY(writeFile(path, "an older work that the save replaces"));
        // A backslash, braces, a tab and an emoji cannot all stand in RTF as they are, so they
        // show whether writer and reader agree on the escapes.
        const QString text = QStringLiteral("Глава първа\n\tГост\n{\\}😀\n");
        // The function returns an error or nothing, so an empty result means that the file was
        // saved.
        QVERIFY(!saveRtfFile(path, text));
        // The name ends in .txt, so RTF has to be recognised by the contents.
        const LoadedText loaded = loadTextFile(path);
        QVERIFY(!loaded.error);
        QCOMPARE(loaded.encoding, TextEncoding::Rtf);
        QCOMPARE(loaded.text, text);
    }

    void failedSaveSaysWhy()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("файл"), "x"));
        const QString path = dir.filePath("файл/под файл.txt"); // a folder that is a file
        const auto error = saveRtfFile(path, QStringLiteral("текст"));
        QVERIFY(error);
        QCOMPARE(error->reason, TextFileError::Reason::WriteFailed);
        QVERIFY2(error->message().contains(QStringLiteral("не може да бъде записан")),
            qPrintable(error->message()));
        QVERIFY(error->message().contains(QDir::toNativeSeparators(path)));
    }

    void bookWindows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("text");

        // One generator feeds the rows in turn, so a sampleText call added between them changes
        // the texts of all rows after it.
        QRandomGenerator random(4096);
        // Emoji stay off for the Windows-1251 rows: they would be written as '?' and no longer
        // match the expected text.
        const QString crlf = sampleText(random, 30000, { "\r\n" }, false);
        QTest::newRow("Windows-1251, CR LF")
            << toCp1251(crlf) << TextEncoding::Windows1251 << withParagraphBreaks(crlf);
        const QString mixed = sampleText(random, 30000, { "\r\n", "\r", "\n", "\n\r", "\r\n\r\n" }, false);
        QTest::newRow("Windows-1251, mixed line ends")
            << toCp1251(mixed) << TextEncoding::Windows1251 << withParagraphBreaks(mixed);
        const QString oneLine = sampleText(random, 30000, {}, false);
        QTest::newRow("Windows-1251, one line") << toCp1251(oneLine) << TextEncoding::Windows1251 << oneLine;
        const QByteArray cp1251Edges = aroundCheckpoints(false);
        QTest::newRow("Windows-1251, line ends at checkpoints")
            << cp1251Edges << TextEncoding::Windows1251 << withParagraphBreaks(cp1251::decode(cp1251Edges));

        const QString utf8 = sampleText(random, 30000, { "\r\n", "\n" }, true);
        QTest::newRow("UTF-8, emoji and CR LF")
            << utf8.toUtf8() << TextEncoding::Utf8 << withParagraphBreaks(utf8);
        const QString bom = sampleText(random, 30000, { "\r" }, true);
        QTest::newRow("UTF-8 with mark, lone CR")
            << "\xEF\xBB\xBF" + bom.toUtf8() << TextEncoding::Utf8 << withParagraphBreaks(bom);
        const QByteArray utf8Edges = aroundCheckpoints(true);
        QTest::newRow("UTF-8, characters split at checkpoints")
            << utf8Edges << TextEncoding::Utf8 << withParagraphBreaks(QString::fromUtf8(utf8Edges));
        QByteArray broken = sampleText(random, 30000, { "\r\n" }, true).toUtf8();
        // Up to 200 bytes become values from 0x80 to 0xFF, as the upper bound is excluded. The
        // mark in front keeps the encoding UTF-8, and the expected text is Qt's own decoding, so
        // replacement characters must fall where Qt puts them.
        for (int i = 0; i < 200; ++i)
            broken[random.bounded(broken.size())] = char(random.bounded(0x80, 0x100));
        QTest::newRow("UTF-8 with mark, invalid bytes") << "\xEF\xBB\xBF" + broken << TextEncoding::Utf8
                                                        << withParagraphBreaks(QString::fromUtf8(broken));

        const QString rtf = withParagraphBreaks(sampleText(random, 20000, { "\n" }, true));
        QTest::newRow("RTF") << plainTextToRtf(rtf) << TextEncoding::Rtf << rtf;
    }

    void bookWindows()
    {
        // Windows anywhere, of any length, agree with the whole text; so pages cut from them
        // join up to the whole text, and no boundary splits a line end or loses half a pair.
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, text);
        const BookText book = BookText::fromBytes(bytes);
        QCOMPARE(book.encoding(), encoding);
        QCOMPARE(book.length(), text.size());
        QCOMPARE(book.toString(), text);

        for (qsizetype from = 0; from <= text.size(); ++from) {
            // Compared by hand so that a failure names the position, which QCOMPARE would not
            // show.
            if (book.mid(from, 3) != text.mid(from, 3))
                QFAIL(qPrintable(QStringLiteral("window of 3 at %1").arg(from)));
        }

        QRandomGenerator random(7);
        QString pages;
        // Starts out filled, so units left over from the buffer's earlier contents would show in
        // the first comparison.
        QString page = QStringLiteral("a longer buffer that every window replaces");
        for (qsizetype from = 0; from < text.size();) {
            // Lengths from 1 to 8999 let a window lie between two checkpoints or span several. The
            // last one may reach past the end and is cut there.
            const qsizetype n = random.bounded(1, 9000);
            book.midInto(page, from, n);
            QCOMPARE(page, text.mid(from, n));
            pages += page;
            from += n;
        }
        QCOMPARE(pages, text);

        // A negative start counts as 0 and keeps the full length. QString::mid(-5, 2) would give
        // an empty string instead, so left(2) is the value to compare with.
        QCOMPARE(book.mid(-5, 2), text.left(2));
        // A window that runs over the end is cut to what is there, and one that starts beyond it
        // is empty.
        QCOMPARE(book.mid(text.size() - 1, 100), text.right(1));
        QCOMPARE(book.mid(text.size() + 10, 5), QString());
    }
};

// The tests need no window system, so a core application is enough. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_text_file.moc"
