/*
 * Builds and inspects catalogue files by two routes. writeCatalogue and readCatalogue go through
 * CatalogueStore, while runSql, storedFields and CatalogueWriteLock open the file with SQLite
 * directly, to reach raw bytes, storage types and locks. The two SQLite functions close their
 * connection before returning; the lock keeps its own open until it is destroyed.
 */
#include "catalogue_fixture.h"

#include <QFile>
#include <sqlite3.h>

bool writeCatalogue(const QString &path, const QList<CatalogueEntry> &rows)
{
    auto created = CatalogueStore::create(path);
    if (!created.store)
        return false;
    for (const CatalogueEntry &row : rows) {
        created.store->AddNew();
        created.store->setField(CatalogueField::Name, row.Name);
        created.store->setField(CatalogueField::Number, row.Number);
        created.store->setField(CatalogueField::Avtor, row.Avtor);
        if (!created.store->Update())
            return false;
    }
    return true;
}

QList<CatalogueEntry> readCatalogue(const QString &path)
{
    QList<CatalogueEntry> rows;
    auto opened = CatalogueStore::open(path);
    // A catalogue that cannot be opened gives the same empty list as one without rows.
    if (!opened.store)
        return rows;
    for (int i = 0; i < opened.store->rowCount(); ++i)
        rows.append(opened.store->row(i));
    return rows;
}

bool runSql(const QString &path, const char *sql, const QList<QByteArray> &blobs)
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    // The chain stops at the first failure, leaving stmt null when the open or the prepare fails.
    bool done = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK;
    // SQLite counts parameters from 1, so blobs[0] goes to the first "?".
    for (int i = 0; done && i < blobs.size(); ++i)
        done = sqlite3_bind_blob(stmt, i + 1, blobs[i].constData(), int(blobs[i].size()), SQLITE_TRANSIENT)
            == SQLITE_OK;
    // A statement that yields a row stops at SQLITE_ROW, so a SELECT that finds something returns
    // false.
    done = done && sqlite3_step(stmt) == SQLITE_DONE;
    // The statement goes first, as sqlite3_close refuses a connection with an unfinalized one;
    // both calls accept null.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return done;
}

CatalogueWriteLock::CatalogueWriteLock(const QString &path)
{
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write.
    m_held = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr)
            == SQLITE_OK
        && sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

CatalogueWriteLock::~CatalogueWriteLock()
{
    if (m_held)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}

QList<StoredField> storedFields(const QString &path, int row)
{
    QList<StoredField> fields;
    sqlite3 *db = nullptr;
    sqlite3_stmt *stmt = nullptr;
    const char *sql = "SELECT Name, typeof(Name), Number, typeof(Number), Avtor, typeof(Avtor) FROM Phones"
                      " ORDER BY rowid LIMIT 1 OFFSET ?";
    // With OFFSET bound to row, an index past the end steps to SQLITE_DONE and the list stays
    // empty.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_bind_int(stmt, 1, row) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        auto bytes = [stmt](int column) {
            return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                sqlite3_column_bytes(stmt, column));
        };
        // Columns come in pairs of value and typeof: 0 and 1, 2 and 3, 4 and 5, giving three
        // fields.
        for (int column = 0; column < 6; column += 2)
            fields.append({ bytes(column), bytes(column + 1) });
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return fields;
}
