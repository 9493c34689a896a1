#include "catalogue/catalogue_store.h"
#include "catalogue_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

Q_DECLARE_METATYPE(CatalogueOpenError::Reason)

namespace {

const QByteArray Link = "<a href='file:///etc/passwd'>x</a>";
// The link as an SQL string literal.
const QByteArray LinkLiteral = "'" + QByteArray(Link).replace("'", "''") + "'";
const char *const PhonesTable = "CREATE TABLE Phones (id INTEGER PRIMARY KEY, Name TEXT NOT NULL DEFAULT '',"
                                " Number TEXT NOT NULL DEFAULT '', Avtor TEXT NOT NULL DEFAULT '')";
const QList<CatalogueEntry> ThreeWorks { { "Под игото", "Иван Вазов", "" },
    { "Бай Ганьо", "Алеко Константинов", "4/Arial/14/0/16777215" }, { "Епиграми", "Христо Смирненски", "" } };

// Runs the statements on the file through a connection of the engine's own, with nothing turned
// off: what a program that crafts a catalogue can write.
bool craft(const QString &path, const QList<QByteArray> &statements)
{
    sqlite3 *db = nullptr;
    bool done = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK;
    for (const QByteArray &sql : statements) {
        char *error = nullptr;
        done = done && sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) == SQLITE_OK;
        if (error)
            qWarning("%s: %s", sql.constData(), error);
        sqlite3_free(error);
    }
    sqlite3_close(db);
    return done;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

constexpr int PageSize = 1024;

// The first table leaf page of a small table (its root, page 2) with the second row's key made
// equal to the first's: two rows with one id, as a broken b-tree holds them.
bool duplicateFirstRowId(QByteArray &file)
{
    char *page = file.data() + PageSize;
    const auto cellOffset
        = [page](int cell) { return (uchar(page[8 + 2 * cell]) << 8) | uchar(page[9 + 2 * cell]); };
    if (uchar(page[0]) != 13 || file.size() < 2 * PageSize)
        return false; // not a table leaf
    // Each cell: payload size, then the row id, both one-byte varints for small rows.
    page[cellOffset(1) + 1] = page[cellOffset(0) + 1];
    return true;
}

} // namespace

// Catalogues made by someone else to do harm, or broken on the disk: the catalogue is data,
// never code. Nothing in the file runs, only a real table Phones is read, a damaged file is
// refused, and none of them is changed by the open.
class TestHostileCatalogue : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void codeNamedPhonesIsNoCatalogue_data()
    {
        QTest::addColumn<QList<QByteArray>>("schema");
        const QByteArray linkTable = "\"" + Link + "\"";
        QTest::newRow("a view over a table whose name is a link")
            << QList<QByteArray> { "CREATE TABLE " + linkTable + " (Name, Number, Avtor)",
                   "INSERT INTO " + linkTable + " VALUES ('Под игото', 'Иван Вазов', '')",
                   "CREATE VIEW Phones AS SELECT Name, Number, Avtor FROM " + linkTable };
        // Reading it sorts without end, spilling into the temporary folder.
        QTest::newRow("a recursive view") << QList<QByteArray> {
            "CREATE VIEW Phones (Name, Number, Avtor) AS WITH RECURSIVE n(i) AS "
            "(SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i, i, i FROM n ORDER BY i DESC"
        };
        QTest::newRow("a virtual table")
            << QList<QByteArray> { "CREATE VIRTUAL TABLE Phones USING fts4(Name, Number, Avtor)" };
        QTest::newRow("computed columns") << QList<QByteArray> {
            "CREATE TABLE Phones (Name, Number, Avtor AS (printf('%.*c', 100000000, 'x')))",
            "INSERT INTO Phones (Name, Number) VALUES ('Под игото', 'Иван Вазов')",
        };
    }

    void codeNamedPhonesIsNoCatalogue()
    {
        QFETCH(QList<QByteArray>, schema);
        const QString file = path(QTest::currentDataTag());
        QVERIFY(craft(file, schema));
        const QByteArray before = readBytes(file);

        const auto opened = CatalogueStore::open(file);
        QVERIFY(!opened.store);
        QVERIFY(opened.error);
        QCOMPARE(opened.error->reason, CatalogueOpenError::Reason::NotACatalogue);
        const QString message = opened.error->message();
        QVERIFY2(message.contains(file) && message.contains(QStringLiteral("няма таблица Phones")),
            qPrintable(message));
        QCOMPARE(readBytes(file), before);
    }

    void triggersNeverRun_data()
    {
        QTest::addColumn<QByteArray>("trigger");
        // Each one alone would keep the start, a save or an addition from ever ending, delete works
        // the user never chose, or put a link of its own into the message of a refused save.
        QTest::newRow("an insert that counts without end") << QByteArray(
            "CREATE TRIGGER count AFTER INSERT ON Phones BEGIN SELECT count(*) FROM (WITH RECURSIVE "
            "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000000) SELECT i FROM n); END");
        QTest::newRow("an update that deletes the other rows") << QByteArray(
            "CREATE TRIGGER wipe AFTER UPDATE ON Phones BEGIN DELETE FROM Phones WHERE id <> new.id; END");
        QTest::newRow("an update refused with a link")
            << "CREATE TRIGGER link BEFORE UPDATE ON Phones BEGIN SELECT RAISE(ABORT, " + LinkLiteral
                + "); END";
        QTest::newRow("a delete refused with a link")
            << "CREATE TRIGGER link BEFORE DELETE ON Phones BEGIN SELECT RAISE(ABORT, " + LinkLiteral
                + "); END";
    }

    void triggersNeverRun()
    {
        QFETCH(QByteArray, trigger);
        const QString file = path(QTest::currentDataTag());
        QVERIFY(writeCatalogue(file, ThreeWorks));
        QVERIFY(craft(file, { trigger }));

        auto opened = CatalogueStore::open(file);
        QVERIFY(opened.store);
        CatalogueStore &store = *opened.store;
        // The start's blank row, the closing save of a reading state, a delete.
        store.AddNew();
        QVERIFY2(store.Update(), qPrintable(store.lastError()));
        store.moveTo(1);
        store.Edit();
        store.setField(CatalogueField::Avtor, QStringLiteral("6/Arial/14/0/16777215"));
        QVERIFY2(store.Update(), qPrintable(store.lastError()));
        store.moveTo(3);
        QVERIFY2(store.Delete(), qPrintable(store.lastError()));
        opened.store.reset();

        QList<CatalogueEntry> expected = ThreeWorks;
        expected[1].Avtor = QStringLiteral("6/Arial/14/0/16777215");
        QCOMPARE(readCatalogue(file), expected);
    }

    void damagedCatalogueIsRefusedUnchanged_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<CatalogueOpenError::Reason>("reason");
        using R = CatalogueOpenError::Reason;
        QTest::newRow("two rows with one id") << QByteArray("ids.mdb") << R::Damaged;
        QTest::newRow("an index page overwritten") << QByteArray("index.mdb") << R::Damaged;
        QTest::newRow("a schema entry that does not parse, named by a link")
            << QByteArray("schema.mdb") << R::Damaged;
        QTest::newRow("the header's page size broken") << QByteArray("header.mdb") << R::NotADatabase;
    }

    void damagedCatalogueIsRefusedUnchanged()
    {
        QFETCH(QByteArray, name);
        QFETCH(CatalogueOpenError::Reason, reason);
        const QString file = path(name.constData());
        QVERIFY(craft(file, { "PRAGMA page_size = " + QByteArray::number(PageSize), PhonesTable }));
        QVERIFY(craft(file,
            { "INSERT INTO Phones (Name, Number) VALUES ('Под игото', 'Иван Вазов'), ('Бай Ганьо', 'Алеко "
              "Константинов'), ('Епиграми', 'Христо Смирненски')",
                "CREATE INDEX ByAuthor ON Phones (Number)" }));
        QByteArray bytes = readBytes(file);
        if (name == "ids.mdb") {
            QVERIFY(duplicateFirstRowId(bytes));
        } else if (name == "index.mdb") {
            // Page 3 is the index's root: its header made a page type that does not exist.
            QCOMPARE(bytes.size(), 3 * PageSize);
            bytes[2 * PageSize] = char(0x55);
        } else if (name == "schema.mdb") {
            QVERIFY(craft(file,
                { "PRAGMA writable_schema = ON",
                    "INSERT INTO sqlite_master VALUES ('table', " + LinkLiteral
                        + ", 'x', 0, 'CREATE TABLE broken (')" }));
            bytes = readBytes(file);
        } else {
            bytes[16] = char(0x03); // a page size that is no power of two
        }
        QVERIFY(writeBytes(file, bytes));

        const auto opened = CatalogueStore::open(file);
        QVERIFY(!opened.store);
        QVERIFY(opened.error);
        QCOMPARE(opened.error->reason, reason);
        const QString message = opened.error->message();
        QVERIFY2(message.startsWith(QStringLiteral("Каталогът ") + file), qPrintable(message));
        if (reason == CatalogueOpenError::Reason::Damaged)
            QVERIFY2(message.contains(QStringLiteral("файлът е повреден")), qPrintable(message));
        QCOMPARE(readBytes(file), bytes);
    }

    // The bounds on a query's work never touch a real catalogue, however large.
    void largeCatalogueOpensWhole()
    {
        const QString file = path("large.mdb");
        QVERIFY(writeCatalogue(file, {}));
        QVERIFY(runSql(file,
            "INSERT INTO Phones (Name, Number, Avtor) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + "
            "1 "
            "FROM n WHERE i < 200000) SELECT 'Заглавие ' || i, 'Автор ' || (i % 700), "
            "'12/Arial/14/0/16777215' FROM n"));
        auto opened = CatalogueStore::open(file);
        QVERIFY2(opened.store, opened.error ? qPrintable(opened.error->message()) : "");
        QCOMPARE(opened.store->rowCount(), 200000);
        QCOMPARE(opened.store->row(199999).Name, QStringLiteral("Заглавие 200000"));
        opened.store->AddNew();
        QVERIFY(opened.store->Update());
    }
};

QTEST_GUILESS_MAIN(TestHostileCatalogue)
#include "tst_hostile_catalogue.moc"
