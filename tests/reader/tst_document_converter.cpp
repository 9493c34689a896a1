#include "reader/conversion_folder.h"
#include "reader/document_converter.h"
#include "reader/file_check.h"
#include "reader/text_file.h"
#include "stand_in_antiword.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <unistd.h>

Q_DECLARE_METATYPE(DocumentError::Reason)

namespace {

QString fixtureDir() { return QFINDTESTDATA("fixtures/doc"); }

QString fixture(const QString &name) { return QDir(fixtureDir()).filePath(name); }

QString readUtf8(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Each paragraph with its whitespace collapsed; blank lines dropped.
QStringList paragraphs(const QString &text)
{
    QStringList result;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            result += simple;
    }
    return result;
}

// The non-space characters that one text has more of than the other, to say what was lost.
QString characterDifference(const QString &expected, const QString &actual)
{
    QHash<char32_t, int> balance;
    for (const char32_t c : expected.toUcs4())
        balance[c] += 1;
    for (const char32_t c : actual.toUcs4())
        balance[c] -= 1;
    QString lost, added;
    for (auto it = balance.cbegin(); it != balance.cend(); ++it) {
        if (QChar::isSpace(it.key()) || it.value() == 0)
            continue;
        QString &side = it.value() > 0 ? lost : added;
        side += QStringLiteral(" '%1'x%2").arg(QString::fromUcs4(&it.key(), 1)).arg(std::abs(it.value()));
    }
    return lost.isEmpty() && added.isEmpty() ? QString()
                                             : QStringLiteral("lost:%1; added:%2").arg(lost, added);
}

// The process's peak resident memory so far (VmHWM), in bytes; -1 where it cannot be read.
qint64 peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

// Converters are injected: the real antiword where the text matters, shell stand-ins where
// the converter's misbehaviour does. LibreOffice is never needed; its own tests skip without it.
class TestDocumentConverter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void wordDocumentKeepsEveryCharacter_data();
    void wordDocumentKeepsEveryCharacter();
    void rtfWithDocNameNeedsNoConverter();
    void brokenDocumentIsAnError_data();
    void brokenDocumentIsAnError();
    void unreadableFileIsToldAsForATextFile_data();
    void unreadableFileIsToldAsForATextFile();
    void oversizedFileIsRefusedUnread_data();
    void oversizedFileIsRefusedUnread();
    void converterOutputIsJudgedByItself_data();
    void converterOutputIsJudgedByItself();
    void runawayConverterIsStoppedAtTheTextLimit();
    void noConverterProcessOutlivesTheCall_data();
    void noConverterProcessOutlivesTheCall();
    void stopEndsTheConverterAndAllItStarted();
    void killedProgramLeavesNoConverterRunning();
    void libreOfficeReadsWhatAntiwordCannot_data();
    void libreOfficeReadsWhatAntiwordCannot();

private:
    // A stand-in converter: a shell script with this body. A null body gives a path where
    // no program is.
    QString standIn(const QString &name, const QString &body);
    QTemporaryDir m_dir;
    QString m_antiword;
};

void TestDocumentConverter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_antiword = ConverterPrograms::installed().antiword;
    QVERIFY2(!m_antiword.isEmpty(), "antiword must be installed (scripts/deps.sh)");
}

QString TestDocumentConverter::standIn(const QString &name, const QString &body)
{
    const QString path = m_dir.filePath(name);
    if (body.isNull())
        return path + QStringLiteral(".missing");
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    script.write("#!/bin/sh\n" + body.toUtf8() + '\n');
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

void TestDocumentConverter::wordDocumentKeepsEveryCharacter_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("several pages of Cyrillic") << "pages";
    QTest::newRow("word longer than a line") << "long_word";
    QTest::newRow("table") << "table";
}

void TestDocumentConverter::wordDocumentKeepsEveryCharacter()
{
    QFETCH(QString, name);
    const QString original = readUtf8(fixture(name + ".txt"));
    QVERIFY(!original.isEmpty());

    const ConvertedDocument converted = convertDocument(fixture(name + ".doc"), { m_antiword, QString() });
    QVERIFY2(!converted.error, qPrintable(converted.error ? converted.error->message() : QString()));
    QVERIFY2(!converted.text.contains(QLatin1Char('\r')), "line ends are one \\n");
    QVERIFY2(!converted.text.contains(QLatin1Char('|')), "table borders are not text");
    const QString difference = characterDifference(original, converted.text);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // Paragraph for paragraph: a wrapped paragraph would come out as several.
    QCOMPARE(paragraphs(converted.text), paragraphs(original));
}

void TestDocumentConverter::rtfWithDocNameNeedsNoConverter()
{
    const QString original = readUtf8(fixture("rtf_named.txt"));
    const ConvertedDocument converted = convertDocument(fixture("rtf_named.doc"), { QString(), QString() });
    QVERIFY(!converted.error);
    QCOMPARE(converted.text, original.chopped(1)); // the final paragraph mark ends the document
}

void TestDocumentConverter::brokenDocumentIsAnError_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<DocumentError::Reason>("reason");
    QTest::newRow("missing file") << fixture("no_such_document.doc") << DocumentError::Reason::Missing;
    QTest::newRow("folder") << fixtureDir() << DocumentError::Reason::NotAFile;
    QTest::newRow("empty .doc") << fixture("empty.doc") << DocumentError::Reason::Empty;
    QTest::newRow("first half of a .doc") << fixture("truncated.doc") << DocumentError::Reason::Unreadable;
    QTest::newRow("random bytes named .doc") << fixture("corrupt.doc") << DocumentError::Reason::Unreadable;
    // pages.doc with the encryption flag of its Word header set (bit 0 of the byte at 0x0B of the
    // WordDocument stream), as a password sets it.
    QTest::newRow("password-protected .doc") << fixture("encrypted.doc") << DocumentError::Reason::Encrypted;
    // antiword refuses a document with very little text; without LibreOffice that is final.
    QTest::newRow("two-line .doc, no LibreOffice")
        << fixture("short.doc") << DocumentError::Reason::Unreadable;
}

void TestDocumentConverter::brokenDocumentIsAnError()
{
    QFETCH(QString, path);
    QFETCH(DocumentError::Reason, reason);
    const ConvertedDocument converted = convertDocument(path, { m_antiword, QString() });
    QVERIFY(converted.error);
    QCOMPARE(converted.error->reason, reason);
    QVERIFY(converted.text.isEmpty());
    QVERIFY2(converted.error->message().contains(QDir::toNativeSeparators(path)),
        qPrintable(converted.error->message()));
}

void TestDocumentConverter::unreadableFileIsToldAsForATextFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing file") << fixture("no_such_document.doc");
    QTest::newRow("folder") << fixtureDir();
}

// A file that cannot be read at all is refused for the same reason, in the same words, whether
// it was opened as a text or as a document.
void TestDocumentConverter::unreadableFileIsToldAsForATextFile()
{
    QFETCH(QString, path);
    const LoadedText text = loadTextFile(path);
    const ConvertedDocument document = convertDocument(path, { m_antiword, QString() });
    QVERIFY(text.error);
    QVERIFY(document.error);
    QCOMPARE(document.error->message(),
        text.error->message().replace(QStringLiteral("Файлът"), QStringLiteral("Документът")));
}

void TestDocumentConverter::oversizedFileIsRefusedUnread_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("sizeText");
    QTest::newRow("one byte over the limit") << filecheck::MaxBytes + 1 << "257 MB";
    QTest::newRow("1 GB") << (qint64(1) << 30) << "1024 MB";
}

// A file over the limit is refused by its size before a byte of it is read, as a text and as a
// document alike, and the message names both sizes. The files are sparse: no disk is used.
void TestDocumentConverter::oversizedFileIsRefusedUnread()
{
    QFETCH(qint64, size);
    QFETCH(QString, sizeText);
    const QString path = m_dir.filePath(QStringLiteral("огромна.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.resize(size));
    }
    const qint64 peakBefore = peakMemory();
    const LoadedText text = loadTextFile(path);
    const LoadedBook book = loadBookText(path);
    const ConvertedDocument document = convertDocument(path, { m_antiword, QString() });
    QFile::remove(path);
    QVERIFY(text.error && book.error && document.error);
    QCOMPARE(text.error->reason, TextFileError::Reason::TooLarge);
    QCOMPARE(book.error->reason, TextFileError::Reason::TooLarge);
    QCOMPARE(document.error->reason, DocumentError::Reason::TooLarge);
    QString message = book.error->message();
    QVERIFY2(
        message.contains(sizeText) && message.contains(QStringLiteral("до 256 MB")), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QCOMPARE(
        document.error->message(), message.replace(QStringLiteral("Файлът"), QStringLiteral("Документът")));
    // Nothing of the file was read into memory.
    QVERIFY2(peakMemory() - peakBefore < (qint64(32) << 20),
        qPrintable(QStringLiteral("peak grew by %1 bytes").arg(peakMemory() - peakBefore)));
}

void TestDocumentConverter::converterOutputIsJudgedByItself_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("antiword"); // stand-in bodies; null: no such program
    QTest::addColumn<QString>("soffice");
    QTest::addColumn<QString>("text"); // empty: an error is expected
    QTest::addColumn<DocumentError::Reason>("reason");

    // LibreOffice writes into the folder given after --outdir.
    const QString outdir
        = QStringLiteral("while [ $# -gt 0 ]; do [ \"$1\" = --outdir ] && out=$2; shift; done\n");
    const QString office
        = outdir + QStringLiteral("printf '\\357\\273\\277Текст от LibreOffice\\r\\n' > \"$out/pages.txt\"");
    const auto none = DocumentError::Reason::Unreadable; // unused where text is expected

    QTest::newRow("line ends and blank margins")
        << fixture("pages.doc") << "printf '\\n\\nПърви ред\\r\\nВтори ред\\r\\n\\n'" << QString()
        << "Първи ред\nВтори ред" << none;
    QTest::newRow("failure exit despite text") << fixture("pages.doc") << "echo 'Текст'; exit 1" << QString()
                                               << QString() << DocumentError::Reason::Unreadable;
    QTest::newRow("killed after printing text")
        << fixture("pages.doc") << "echo 'Текст'; kill -9 $$" << QString() << QString()
        << DocumentError::Reason::Unreadable;
    QTest::newRow("success without visible text")
        << fixture("pages.doc") << "printf '\\n \\t\\n'" << QString() << QString()
        << DocumentError::Reason::Unreadable;
    QTest::newRow("LibreOffice output without its byte-order mark")
        << fixture("pages.doc") << QString() << office << "Текст от LibreOffice" << none;
    QTest::newRow("LibreOffice after antiword fails")
        << fixture("pages.doc") << "exit 1" << office << "Текст от LibreOffice" << none;
    QTest::newRow("LibreOffice claims success but writes nothing")
        << fixture("pages.doc") << QString() << "echo 'convert pages.doc -> pages.txt'" << QString()
        << DocumentError::Reason::Unreadable;
    // LibreOffice would read unknown bytes as plain text and call the junk a document.
    // No converter reads it without its password: LibreOffice is not tried after antiword.
    QTest::newRow("antiword says encrypted")
        << fixture("pages.doc") << "echo 'Encrypted documents are not supported' >&2; exit 1" << office
        << QString() << DocumentError::Reason::Encrypted;
    QTest::newRow("antiword fails and says something else")
        << fixture("pages.doc") << "echo 'Not a Word Document' >&2; exit 1" << QString() << QString()
        << DocumentError::Reason::Unreadable;
    QTest::newRow("no Word file is given to LibreOffice")
        << fixture("corrupt.doc") << "exit 1" << office << QString() << DocumentError::Reason::Unreadable;
    QTest::newRow("no .docx is given to antiword") << fixture("table.docx") << "echo 'Текст'" << QString()
                                                   << QString() << DocumentError::Reason::NoConverter;
    QTest::newRow("converters not where they are said to be")
        << fixture("pages.doc") << QString() << QString() << QString() << DocumentError::Reason::NoConverter;
}

void TestDocumentConverter::converterOutputIsJudgedByItself()
{
    QFETCH(QString, document);
    QFETCH(QString, antiword);
    QFETCH(QString, soffice);
    QFETCH(QString, text);
    QFETCH(DocumentError::Reason, reason);

    const ConverterPrograms programs { standIn("antiword", antiword), standIn("soffice", soffice) };
    const ConvertedDocument converted = convertDocument(document, programs, 20000);
    if (!text.isEmpty()) {
        QVERIFY2(!converted.error, qPrintable(converted.error ? converted.error->message() : QString()));
        QCOMPARE(converted.text, text);
        return;
    }
    QVERIFY(converted.error);
    QCOMPARE(converted.error->reason, reason);
    QVERIFY(converted.text.isEmpty());
    QVERIFY2(converted.error->message().contains(document), qPrintable(converted.error->message()));
}

// A converter that writes without end is stopped by the system at the limit, and the document is
// refused as too long, long before the time limit and without filling the disk or the memory.
void TestDocumentConverter::runawayConverterIsStoppedAtTheTextLimit()
{
    const ConverterPrograms programs { standIn("antiword", "yes 'Текст без край'"), QString() };
    const qint64 peakBefore = peakMemory();
    const ConvertedDocument converted = convertDocument(fixture("pages.doc"), programs, 60000);
    QVERIFY(converted.error);
    QCOMPARE(converted.error->reason, DocumentError::Reason::TextTooLarge);
    QVERIFY(converted.text.isEmpty());
    const QString message = converted.error->message();
    QVERIFY2(message.contains(QStringLiteral("над 32 MB")), qPrintable(message));
    QVERIFY2(peakMemory() - peakBefore < (qint64(32) << 20),
        qPrintable(QStringLiteral("peak grew by %1 bytes").arg(peakMemory() - peakBefore)));
}

void TestDocumentConverter::noConverterProcessOutlivesTheCall_data()
{
    QTest::addColumn<bool>("asLibreOffice");
    QTest::addColumn<QString>("ending"); // how the stand-in goes on once it has started a child
    QTest::addColumn<DocumentError::Reason>("reason");
    QTest::newRow("antiword hangs") << false << "wait" << DocumentError::Reason::TimeLimit;
    QTest::newRow("LibreOffice hangs") << true << "wait" << DocumentError::Reason::TimeLimit;
    QTest::newRow("converter fails and leaves a child")
        << false << "exit 1" << DocumentError::Reason::Unreadable;
}

void TestDocumentConverter::noConverterProcessOutlivesTheCall()
{
    QFETCH(bool, asLibreOffice);
    QFETCH(QString, ending);
    QFETCH(DocumentError::Reason, reason);

    const QString pidFile = m_dir.filePath("pids");
    QFile::remove(pidFile);
    const QString script
        = QStringLiteral("echo $$ > '%1'\nsleep 30 &\necho $! >> '%1'\n%2").arg(pidFile, ending);
    const QString program = standIn("converter", script);
    const ConverterPrograms programs
        = asLibreOffice ? ConverterPrograms { QString(), program } : ConverterPrograms { program, QString() };

    const QString document = fixture("pages.doc");
    const ConvertedDocument converted = convertDocument(document, programs, 1000);
    QVERIFY(converted.error);
    QCOMPARE(converted.error->reason, reason);
    QVERIFY2(converted.error->message().contains(document), qPrintable(converted.error->message()));

    const QStringList pids = readUtf8(pidFile).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(pids.size(), 2);
    // The converter itself has been waited for; its child was killed with it.
    QVERIFY2(!QFileInfo::exists("/proc/" + pids[0]), "the converter is still there");
    QTRY_VERIFY2(processHasEnded(pids[1].toLongLong()), "the converter's child still runs");
}

void TestDocumentConverter::stopEndsTheConverterAndAllItStarted()
{
    const QString pidFile = m_dir.filePath("pids");
    QFile::remove(pidFile);
    const QString program = standIn(
        "converter", QStringLiteral("echo $$ > '%1'\nsleep 30 &\necho $! >> '%1'\nwait").arg(pidFile));
    ConversionStop stop;
    auto conversion = std::async(std::launch::async, [&] {
        return convertDocument(fixture("pages.doc"), { program, QString() }, 60000, &stop);
    });
    QTRY_COMPARE(readUtf8(pidFile).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2);
    stop.request();
    QVERIFY2(
        conversion.wait_for(std::chrono::seconds(2)) == std::future_status::ready, "the stop was not heard");
    const ConvertedDocument converted = conversion.get();
    QVERIFY(converted.error);
    QCOMPARE(converted.error->reason, DocumentError::Reason::Stopped);
    const QStringList pids = readUtf8(pidFile).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(processHasEnded(pids[0].toLongLong()), "the converter is still there");
    QTRY_VERIFY2(processHasEnded(pids[1].toLongLong()), "the converter's child still runs");
}

// The program killed in the middle of a conversion: its converter, and what that converter
// started, end with it at once; the folder they worked in is left, and the next start removes it.
void TestDocumentConverter::killedProgramLeavesNoConverterRunning()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString pidFile = m_dir.filePath("pids");
    QFile::remove(pidFile);
    // LibreOffice writes its profile into its home before anything else, as this does.
    const QString program = standIn("converter",
        QStringLiteral(
            "mkdir -p \"$HOME/profile/user\"\necho settings > \"$HOME/profile/user/settings.xcu\"\n"
            "echo $$ > '%1'\nsleep 30 &\necho $! >> '%1'\nwait")
            .arg(pidFile));
    QProcess runner;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    runner.setProcessEnvironment(environment);
    runner.start(QStringLiteral(CONVERSION_RUNNER), { fixture("pages.doc"), program });
    QVERIFY(runner.waitForStarted());
    QTRY_COMPARE(readUtf8(pidFile).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2);
    const QStringList pids = readUtf8(pidFile).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    runner.kill();
    QVERIFY(runner.waitForFinished());
    QTRY_VERIFY2_WITH_TIMEOUT(processHasEnded(pids[0].toLongLong()), "the converter still runs", 3000);
    QTRY_VERIFY2_WITH_TIMEOUT(
        processHasEnded(pids[1].toLongLong()), "the converter's child still runs", 3000);

    const QDir folder(temporary.path());
    const QStringList left = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left.size(), 1);
    QVERIFY2(
        left[0].startsWith(QStringLiteral("velarion-%1-conversion-").arg(::getuid())), qPrintable(left[0]));
    QVERIFY(QFileInfo::exists(folder.filePath(left[0] + "/antiword/home/profile/user/settings.xcu")));
    QCOMPARE(ConversionFolder::removeLeftovers(folder.path()), 1);
    QVERIFY(folder.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestDocumentConverter::libreOfficeReadsWhatAntiwordCannot_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("original");
    QTest::newRow("two-line .doc") << fixture("short.doc") << fixture("short.txt");
    QTest::newRow(".docx with a table") << fixture("table.docx") << fixture("table.txt");
}

void TestDocumentConverter::libreOfficeReadsWhatAntiwordCannot()
{
    const QString soffice = ConverterPrograms::installed().soffice;
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed; the program does without it");
    QFETCH(QString, document);
    QFETCH(QString, original);
    const QString expected = readUtf8(original);

    const ConvertedDocument converted = convertDocument(document, { m_antiword, soffice });
    QVERIFY2(!converted.error, qPrintable(converted.error ? converted.error->message() : QString()));
    const QString difference = characterDifference(expected, converted.text);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // LibreOffice puts each table cell on a line of its own.
    QCOMPARE(converted.text.simplified(), expected.simplified());
}

QTEST_GUILESS_MAIN(TestDocumentConverter)
#include "tst_document_converter.moc"
