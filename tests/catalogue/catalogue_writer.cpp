// A child process for the fault tests: it changes a catalogue through the program's own store
// and file code and says on its standard output what each step has finished, so that a test can
// kill it at any moment and know what must have survived.
//
//   catalogue_writer write-loop FOLDER        adds, deletes, saves reading states and rewrites a
//                                             work's file in FOLDER until it is killed
//   catalogue_writer die-in-transaction FILE  kills itself in the middle of a large change
//   catalogue_writer try-changes FOLDER       tries every change once and reports each result
#include "catalogue/catalogue_editing.h"
#include "catalogue/catalogue_store.h"
#include "catalogue_writer_rows.h"
#include "reader/text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

std::unique_ptr<CatalogueStore> openStore(const QString &path)
{
    auto opened = CatalogueStore::open(path);
    if (!opened.store)
        say(QStringLiteral("error %1").arg(opened.error->message()));
    return std::move(opened.store);
}

bool storeReadingState(CatalogueStore &store, int row, const QString &record)
{
    store.moveTo(row);
    store.Edit();
    store.setField(CatalogueField::Avtor, record);
    return store.Update();
}

int writeLoop(const QString &folder)
{
    const auto store = openStore(QDir(folder).filePath(QStringLiteral("BAZA.mdb")));
    if (!store)
        return 2;
    const QString work = QDir(folder).filePath(writerrows::WorkFileName);
    for (int step = 1;; ++step) {
        store->AddNew();
        const CatalogueEntry entry = writerrows::entry(step);
        store->setField(CatalogueField::Name, entry.Name);
        store->setField(CatalogueField::Number, entry.Number);
        store->setField(CatalogueField::Avtor, entry.Avtor);
        if (!store->Update())
            return 3;
        say(QStringLiteral("added %1").arg(step));
        if (step % 3 == 0) {
            // The row added one step before: never the first, which is read all along.
            const int row = store->rowCount() - 2;
            const int deleted = writerrows::stepOf(store->row(row).Name);
            store->moveTo(row);
            if (!store->Delete())
                return 3;
            say(QStringLiteral("deleted %1").arg(deleted));
        }
        // The first row is the one work read all along: its reading state is saved each step.
        if (!storeReadingState(*store, 0, writerrows::readingState(step)))
            return 3;
        say(QStringLiteral("state %1").arg(step));
        if (saveRtfFile(work, writerrows::workText(step)))
            return 3;
        say(QStringLiteral("file %1").arg(step));
    }
}

int dieInTransaction(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return 2;
    // A tiny cache makes the engine write changed pages into the file before the commit.
    const char *sql = "PRAGMA cache_size = 1; BEGIN;"
                      "UPDATE Phones SET Number = Number || printf('%.2000c', '*'), Avtor = 'broken';";
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return 3;
    say(QStringLiteral("changing"));
    std::raise(SIGKILL);
    return 4;
}

int tryChanges(const QString &folder)
{
    const auto store = openStore(QDir(folder).filePath(QStringLiteral("BAZA.mdb")));
    if (!store)
        return 2;
    say(QStringLiteral("read-only %1").arg(store->isReadOnly() ? "yes" : "no"));
    say(QStringLiteral("rows %1").arg(store->rowCount()));
    CatalogueEditing editing(*store, folder);
    editing.beginAddition();
    const auto added
        = editing.confirmAddition({ QStringLiteral("Нова"), QStringLiteral("Автор"), QString() }, u"Текст.");
    say(QStringLiteral("add %1").arg(added.outcome == CatalogueEditing::AdditionResult::Outcome::Added));
    editing.cancelAddition();
    store->MoveFirst();
    const bool stateSaved = storeReadingState(*store, 0, QStringLiteral("9/Arial/14/0/0"));
    say(QStringLiteral("state %1 %2").arg(stateSaved).arg(store->lastError()));
    store->MoveFirst();
    const auto deleted = editing.deleteCurrentWork();
    say(QStringLiteral("delete %1")
            .arg(deleted.outcome == CatalogueEditing::DeletionResult::Outcome::Deleted));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString mode = arguments.value(1);
    const QString target = arguments.value(2);
    if (mode == QLatin1String("write-loop"))
        return writeLoop(target);
    if (mode == QLatin1String("die-in-transaction"))
        return dieInTransaction(target);
    if (mode == QLatin1String("try-changes"))
        return tryChanges(target);
    std::fputs("usage: catalogue_writer write-loop|die-in-transaction|try-changes PATH\n", stderr);
    return 1;
}
