#pragma once

#include "catalogue/catalogue_store.h"

#include <QList>
#include <QString>

// Writes a catalogue file with the given rows (title, author, reading state) in order.
bool writeCatalogue(const QString &path, const QList<CatalogueEntry> &rows);
// Reads every row of a catalogue file, as a fresh open sees them.
QList<CatalogueEntry> readCatalogue(const QString &path);

// Runs one SQL statement on a catalogue file, binding each blob in order to its "?" as a BLOB;
// this writes what our store never would (old code-page bytes, triggers that refuse a change).
bool runSql(const QString &path, const char *sql, const QList<QByteArray> &blobs = {});

// While it lives, another connection holds the catalogue's write lock, as another program in the
// middle of a change would: reads go on, and every change fails once the store stops waiting.
class CatalogueWriteLock {
public:
    explicit CatalogueWriteLock(const QString &path);
    ~CatalogueWriteLock();
    CatalogueWriteLock(const CatalogueWriteLock &) = delete;
    CatalogueWriteLock &operator=(const CatalogueWriteLock &) = delete;
    bool isHeld() const { return m_held; }

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};

// One field exactly as the file holds it: its bytes and its storage type ("text", "blob" ...).
struct StoredField {
    QByteArray bytes;
    QByteArray type;
    friend bool operator==(const StoredField &a, const StoredField &b)
    {
        return a.bytes == b.bytes && a.type == b.type;
    }
};
// Title, author and reading state of the row at this index (from 0, in stored order).
QList<StoredField> storedFields(const QString &path, int row);
