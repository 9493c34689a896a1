#include "catalogue/catalogue_store.h"
#include "catalogue_fixture.h"
#include "catalogue_writer_rows.h"
#include "reader/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <sqlite3.h>

using Rows = QList<CatalogueEntry>;

namespace {

const QString Writer = QStringLiteral(CATALOGUE_WRITER);
const Rows Start = { { "Първа", "Народни приказки", "" }, { "Втора", "Елин Пелин", "" } };

QString catalogueIn(const QString &folder) { return QDir(folder).filePath(QStringLiteral("BAZA.mdb")); }

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first answer of a PRAGMA on the file, read as a fresh connection sees it.
QString pragmaOf(const QString &path, const char *pragma)
{
    sqlite3 *db = nullptr;
    QString result = QStringLiteral("cannot open");
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, (QByteArray("PRAGMA ") + pragma).constData(), -1, &stmt, nullptr)
                == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// What the engine itself says of the file: "ok" for a whole database.
QString integrityOf(const QString &path) { return pragmaOf(path, "integrity_check"); }

// What the writer acknowledged before it was killed.
struct Acknowledged {
    QSet<int> added, deleted;
    int state = 0; // the last reading state saved into the first row
    int file = 0; // the last whole work's file
    int lines = 0;

    void take(const QByteArray &line)
    {
        const QList<QByteArray> words = line.trimmed().split(' ');
        const int step = words.value(1).toInt();
        if (words.first() == "added")
            added.insert(step);
        else if (words.first() == "deleted")
            deleted.insert(step);
        else if (words.first() == "state")
            state = step;
        else if (words.first() == "file")
            file = step;
        else
            return;
        ++lines;
    }
};

} // namespace

// The process killed in the middle of a catalogue change or a work's file: the next open finds a
// whole catalogue with every change that was finished, and each work's file old or new, never cut.
class TestCatalogueFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(QFileInfo(Writer).isExecutable(), qPrintable(Writer)); }

    // The engine keeps a rollback journal beside the file, which the next open plays back.
    void catalogueKeepsARollbackJournal()
    {
        QTemporaryDir folder;
        QVERIFY(writeCatalogue(catalogueIn(folder.path()), Start));
        QCOMPARE(pragmaOf(catalogueIn(folder.path()), "journal_mode"), QStringLiteral("delete"));
    }

    void killedWriterLeavesEveryFinishedChangeWhole_data()
    {
        QTest::addColumn<int>("killAfter"); // acknowledged steps before the kill
        for (const int lines :
            { 1, 2, 3, 4, 5, 6, 8, 10, 13, 16, 21, 27, 34, 44, 55, 70, 89, 110, 144, 180, 233, 300 })
            QTest::newRow(qPrintable(QStringLiteral("after %1").arg(lines))) << lines;
    }

    void killedWriterLeavesEveryFinishedChangeWhole()
    {
        QFETCH(int, killAfter);
        QTemporaryDir folder;
        const QString catalogue = catalogueIn(folder.path());
        QVERIFY(writeCatalogue(catalogue, Start));
        QProcess writer;
        writer.start(Writer, { QStringLiteral("write-loop"), folder.path() });
        QVERIFY(writer.waitForStarted());
        Acknowledged acknowledged;
        // A few more lines at random, so that the kill lands in a different step each time.
        const int target = killAfter + int(QRandomGenerator::global()->bounded(4));
        while (acknowledged.lines < target && writer.state() == QProcess::Running) {
            if (!writer.canReadLine())
                writer.waitForReadyRead(5000);
            while (writer.canReadLine() && acknowledged.lines < target)
                acknowledged.take(writer.readLine());
        }
        // And a moment at random within the next steps.
        QThread::usleep(QRandomGenerator::global()->bounded(3000));
        writer.kill();
        QVERIFY(writer.waitForFinished(5000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        // Lines written before the kill were finished changes too.
        while (writer.canReadLine())
            acknowledged.take(writer.readLine());
        QVERIFY2(acknowledged.lines >= target, writer.readAllStandardError().constData());

        // The next open, as the program makes it, plays back what a kill left half done.
        auto opened = CatalogueStore::open(catalogue);
        QVERIFY2(opened.store, qPrintable(opened.error ? opened.error->message() : QString()));
        QCOMPARE(integrityOf(catalogue), QStringLiteral("ok"));
        CatalogueStore &store = *opened.store;

        QCOMPARE(store.row(0).Name, Start[0].Name);
        QCOMPARE(store.row(1), Start[1]);
        QSet<int> present;
        for (int i = 2; i < store.rowCount(); ++i) {
            const int step = writerrows::stepOf(store.row(i).Name);
            QVERIFY2(step > 0, qPrintable(store.row(i).Name));
            QCOMPARE(store.row(i), writerrows::entry(step));
            present.insert(step);
        }
        // Every finished addition is there, unless a deletion took it; no finished deletion is
        // undone. Only the step in flight may or may not have reached the file.
        QVERIFY2((present & acknowledged.deleted).isEmpty(), "a finished deletion was undone");
        QVERIFY2((present - acknowledged.added).size() <= 1, "rows that were never added");
        QVERIFY2(((acknowledged.added - acknowledged.deleted) - present).size() <= 1,
            "a finished addition was lost");

        // The reading state is the last one saved, or the one in flight.
        const int state = writerrows::stepOfReadingState(store.row(0).Avtor);
        if (acknowledged.state == 0)
            QVERIFY(store.row(0).Avtor.isEmpty() || state == 1);
        else
            QVERIFY2(state == acknowledged.state || state == acknowledged.state + 1,
                qPrintable(store.row(0).Avtor));

        // The work's file is whole: the last one written, or the one in flight.
        const QString work = QDir(folder.path()).filePath(writerrows::WorkFileName);
        if (acknowledged.file > 0 || QFileInfo::exists(work)) {
            const LoadedText text = loadTextFile(work);
            QVERIFY(!text.error);
            const int version = text.text.section(QLatin1Char(' '), 1, 1).toInt();
            QVERIFY2(version == acknowledged.file || version == acknowledged.file + 1,
                qPrintable(text.text.left(40)));
            QCOMPARE(text.text, writerrows::workText(version));
        }
        // The catalogue takes changes again; a journal the kill left (played back, or one that
        // never got a header and is ignored) is gone after the next change.
        store.MoveFirst();
        store.Edit();
        store.setField(CatalogueField::Avtor, QStringLiteral("1/Arial/14/0/0"));
        QVERIFY2(store.Update(), qPrintable(store.lastError()));
        QVERIFY(!QFileInfo::exists(catalogue + QStringLiteral("-journal")));
        // No stray temporary file is left in the program folder, but for the one a kill between
        // the new work file's link and its rename over the old one leaves (the work's name and a
        // random ending); nothing a save can do closes that moment.
        QStringList files = QDir(folder.path()).entryList(QDir::Files);
        const QRegularExpression pendingSave(QStringLiteral("^%1\\.[A-Za-z0-9]{6}$")
                                                 .arg(QRegularExpression::escape(writerrows::WorkFileName)));
        QVERIFY2(files.removeIf([&](const QString &name) { return pendingSave.match(name).hasMatch(); }) <= 1,
            qPrintable(files.join(", ")));
        QCOMPARE(files,
            QFileInfo::exists(work) ? (QStringList { "BAZA.mdb", writerrows::WorkFileName })
                                    : QStringList { "BAZA.mdb" });
    }

    // A kill in the middle of a change that already reached the file leaves a hot journal; the
    // next open rolls the change back and the catalogue reads as it was before it.
    void staleJournalIsPlayedBackOnTheNextOpen()
    {
        QTemporaryDir folder;
        const QString catalogue = catalogueIn(folder.path());
        Rows rows;
        for (int i = 0; i < 300; ++i)
            rows.append({ QStringLiteral("Произведение %1").arg(i), QStringLiteral("Автор %1").arg(i), "" });
        QVERIFY(writeCatalogue(catalogue, rows));
        const QByteArray before = bytesOf(catalogue);

        QProcess writer;
        writer.start(Writer, { QStringLiteral("die-in-transaction"), catalogue });
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        QVERIFY(writer.readAllStandardOutput().startsWith("changing"));
        QVERIFY2(QFileInfo(catalogue + QStringLiteral("-journal")).size() > 0, "no journal was left");
        QVERIFY2(bytesOf(catalogue) != before, "the kill came before the change reached the file");

        QCOMPARE(readCatalogue(catalogue), rows);
        QVERIFY(!QFileInfo::exists(catalogue + QStringLiteral("-journal")));
        QCOMPARE(integrityOf(catalogue), QStringLiteral("ok"));
    }

    // On a read-only disk (a read-only bind mount in a mount namespace of the test's own: the
    // permission bits would not stop the superuser the tests run as) the catalogue opens for
    // reading and every change is refused; nothing in the folder changes.
    void readOnlyDiskTakesNoChange()
    {
        if (QProcess::execute(QStringLiteral("unshare"), { "-rm", "true" }) != 0)
            QSKIP("no user and mount namespaces here (unshare -rm)");
        QTemporaryDir folder;
        const QString catalogue = catalogueIn(folder.path());
        QVERIFY(writeCatalogue(catalogue, Start));
        const QString work = QDir(folder.path()).filePath(Start[0].Name + QStringLiteral(".txt"));
        QVERIFY(!saveRtfFile(work, u"Текст на първата."));
        const QByteArray catalogueBefore = bytesOf(catalogue);
        const QByteArray workBefore = bytesOf(work);

        QProcess writer;
        writer.start(QStringLiteral("unshare"),
            { "-rm", "sh", "-c",
                "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && exec \"$2\" try-changes "
                "\"$1\"",
                "sh", folder.path(), Writer });
        QVERIFY(writer.waitForFinished(10000));
        const QString output = QString::fromUtf8(writer.readAllStandardOutput());
        QCOMPARE(writer.exitCode(), 0);
        QVERIFY2(output.contains("read-only yes\nrows 2\nadd 0\nstate 0 "), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("само за четене")), qPrintable(output));
        QVERIFY2(output.endsWith("delete 0\n"), qPrintable(output));
        QCOMPARE(bytesOf(catalogue), catalogueBefore);
        QCOMPARE(bytesOf(work), workBefore);
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::Files), (QStringList { "BAZA.mdb", Start[0].Name + ".txt" }));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueFaults)
#include "tst_catalogue_faults.moc"
