/*
 * Checks the Bulgarian wording given for a refused change, first from a table of engine and system
 * error codes, then with a real locked catalogue. The table calls engineReason() directly, while
 * the lock test goes through the store's Update() and lastError(), which shows that the store
 * passes such a reason on to its caller.
 */
#include "catalogue/catalogue_store.h"
#include "catalogue/engine_reason.h"
#include "catalogue_fixture.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <sqlite3.h>

// Why the catalogue refused a change, in the words a reader understands: by the engine's code,
// and by the system's error where the system refused the engine.
class TestEngineReason : public QObject {
    Q_OBJECT
private slots:
    void reasonsByTheEnginesCode_data()
    {
        QTest::addColumn<int>("code");
        // The system's errno, with 0 for none. In these rows it changes the wording for
        // input-output errors and for a file that cannot be opened.
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full") << SQLITE_FULL << 0 << "няма свободно място";
        // A full database is explained by the engine's code alone, so an errno left over from an
        // earlier call must not turn it into a permission message.
        QTest::newRow("full, a stale system error") << SQLITE_FULL << EACCES << "няма свободно място";
        QTest::newRow("locked by another program")
            << SQLITE_BUSY << 0 << "каталогът е зает от друга програма";
        // Extended codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
        // 517 & 255 is 5, SQLITE_BUSY. The wording must be the same for both.
        QTest::newRow("locked, extended code")
            << SQLITE_BUSY_SNAPSHOT << 0 << "каталогът е зает от друга програма";
        QTest::newRow("locked table") << SQLITE_LOCKED << 0 << "каталогът е зает от друга програма";
        QTest::newRow("read-only") << SQLITE_READONLY << 0 << "каталогът е само за четене";
        QTest::newRow("read-only disk, extended code")
            << SQLITE_READONLY_DBMOVED << EROFS << "каталогът е само за четене";
        QTest::newRow("disk error") << SQLITE_IOERR << 0 << "входно-изходна грешка на диска";
        // The engine reports a plain write error here, and errno tells that space ran out. The
        // reader gets the same words as for SQLITE_FULL.
        QTest::newRow("write refused: no space") << SQLITE_IOERR_WRITE << ENOSPC << "няма свободно място";
        QTest::newRow("write refused: quota") << SQLITE_IOERR_WRITE << EDQUOT << "няма свободно място";
        QTest::newRow("journal refused: read-only")
            << SQLITE_IOERR_WRITE << EROFS << "мястото е само за четене";
        // EIO adds nothing to the engine's code, so the general disk error stands.
        QTest::newRow("sync failed") << SQLITE_IOERR_FSYNC << EIO << "входно-изходна грешка на диска";
        QTest::newRow("file cannot be opened: permission")
            << SQLITE_CANTOPEN << EACCES << "няма разрешение за достъп";
        QTest::newRow("file cannot be opened") << SQLITE_CANTOPEN << 0 << "файлът не може да бъде отворен";
        QTest::newRow("damaged") << SQLITE_CORRUPT << 0 << "файлът на каталога е повреден";
        // A code without a wording of its own keeps the engine's message in brackets, so the
        // detail is not lost.
        QTest::newRow("other, the engine's words kept")
            << SQLITE_CONSTRAINT_TRIGGER << 0 << "грешка в базата данни (думите на машината)";
        QTest::newRow("other, a system error ignored")
            << SQLITE_ERROR << ENOSPC << "грешка в базата данни (думите на машината)";
    }

    void reasonsByTheEnginesCode()
    {
        QFETCH(int, code);
        QFETCH(int, systemError);
        QFETCH(QString, reason);
        QCOMPARE(engineReason(code, systemError, QStringLiteral("думите на машината")), reason);
    }

    // Another program holds the catalogue for as long as the store waits: the change is refused,
    // saying so.
    void lockedCatalogue()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(CatalogueFileName);
        QVERIFY(writeCatalogue(path, { { "Стара", "А", "" } }));
        auto opened = CatalogueStore::open(path);
        QVERIFY(opened.store);
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
        // SQLite locks between connections, so a second one in this process serves as the other
        // program. The store is opened first, because the lock would keep it from reading the
        // file.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        CatalogueStore &store = *opened.store;
        store.Edit();
        // The value has to differ from the stored one, since a save that changes nothing writes
        // nothing and would not meet the lock.
        store.setField(CatalogueField::Number, QStringLiteral("Б"));
        const bool updated = store.Update();
        // Closing ends the open transaction and frees the lock. It comes before the checks because
        // a failing QVERIFY returns at once and would leave the connection open.
        sqlite3_close(other);
        QVERIFY(!updated);
        QCOMPARE(store.lastError(), QStringLiteral("каталогът е зает от друга програма"));
    }
};

QTEST_GUILESS_MAIN(TestEngineReason)
#include "tst_engine_reason.moc"
