#pragma once

#include <QString>
#include <QVector>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// The catalogue's file in a program folder.
inline const QString CatalogueFileName = QStringLiteral("BAZA.mdb");

// One row of the catalogue table: title, author and reading state, all text.
struct CatalogueEntry {
    QString Name; // Title of the work; also the work's file name.
    QString Number; // The author's name.
    QString Avtor; // The work's reading state.

    bool isBlank() const { return Name.isEmpty() && Number.isEmpty() && Avtor.isEmpty(); }
    friend bool operator==(const CatalogueEntry &a, const CatalogueEntry &b)
    {
        return a.Name == b.Name && a.Number == b.Number && a.Avtor == b.Avtor;
    }
    friend bool operator!=(const CatalogueEntry &a, const CatalogueEntry &b) { return !(a == b); }
};

enum class CatalogueField { Name, Number, Avtor };

namespace catalogue {
// The longest field kept in memory, in UTF-16 units. No real title or author comes near it (a
// title names a file of at most 200 characters, and the longest authors' names are a few dozen),
// and a reading state is far shorter; yet a field of this size costs nothing in the lists and the
// boxes. A longer field, as only a damaged or crafted catalogue holds, is read as its start and
// its end with "…" between them, this many units in all; as no box changes it, no save writes it.
constexpr qsizetype LongestField = 4096;
} // namespace catalogue

// Why a catalogue file could not be opened; message() says it in the program's language.
struct CatalogueOpenError {
    enum class Reason { Missing, NotAFile, Empty, Unreadable, NotADatabase, NotACatalogue, Damaged };
    Reason reason;
    QString path;
    QString detail; // the engine's own words, where it gave any

    QString message() const;
};

// The catalogue file BAZA.mdb, an SQLite database with the table Phones, and one cursor
// over its rows in stored order. Rows are read once at open and kept in memory, so the
// cursor's moves and field reads cost nothing; every write goes to the file at once, as
// one transaction, and a save writes only the fields it changes (nothing when none changed).
// Fields are UTF-8 text; Windows-1251 bytes (a blob, or text that is not UTF-8), as a
// catalogue converted from an old one holds, are read as such and keep their bytes until
// a save changes that field. A field longer than catalogue::LongestField is held shortened
// in the middle, and keeps its bytes in the file in the same way.
// A catalogue that cannot be changed (the file or its folder read-only, or on a read-only disk)
// opens for reading: its works open as ever, and every write is refused at once, touching
// nothing, with a reason that says so.
// The file is data, never code: it may come from anywhere, so it is opened with the engine's
// defensive settings (no triggers, no views, no functions from the schema), only a real table
// Phones is accepted, every query's work and memory are bounded, and the file must pass the
// engine's own check before a row is read. A damaged or hostile file is refused unchanged.
// It does not create a missing file on open: create() is a separate, explicit step.
class CatalogueStore {
public:
    ~CatalogueStore();
    CatalogueStore(const CatalogueStore &) = delete;
    CatalogueStore &operator=(const CatalogueStore &) = delete;

    struct Opened {
        std::unique_ptr<CatalogueStore> store;
        std::optional<CatalogueOpenError> error;
    };
    static Opened open(const QString &path);
    // Makes a new, empty catalogue file; fails if the file already exists.
    static Opened create(const QString &path);

    // Cursor position. BOF and EOF are macros in C, hence the names.
    bool isBOF() const; // before the first row (or an empty table)
    bool isEOF() const; // after the last row (or an empty table)
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows); // n rows forward from the current row
    // The current row's index from 0, or -1 when the cursor is on no row.
    int position() const;
    void moveTo(int row);

    // The current row's field; empty text when the cursor is on no row.
    QString field(CatalogueField f) const;
    const CatalogueEntry &currentEntry() const;

    // AddNew or Edit, then setField, then Update. AddNew stores the row last and leaves
    // the cursor where it was. Update returns false when the file refused the write; the
    // rows in memory then stay as they were.
    void AddNew();
    void Edit();
    void setField(CatalogueField f, const QString &value);
    bool Update();
    bool Delete(); // removes the current row; the caller moves on with MoveFirst

    // Read-only view of all rows, for list building that must not move the cursor.
    int rowCount() const { return m_rows.size(); }
    const CatalogueEntry &row(int index) const { return m_rows[index].entry; }
    // A row's key, unchanged by additions and deletions of other rows; -1 for no row.
    qint64 rowId(int index) const { return index >= 0 && index < m_rows.size() ? m_rows[index].id : -1; }
    int indexOfId(qint64 id) const;

    // Rows written to the file since open (inserts, changes and deletes).
    qint64 writeCount() const { return m_writeCount; }
    QString lastError() const { return m_lastError; }
    bool isReadOnly() const { return m_readOnly; }
    // From now on every write is refused at once with this reason, as for a read-only file: for a
    // catalogue whose first write failed, so that nothing is tried on it behind the user's back.
    void refuseWrites(const QString &reason);
    QString path() const { return m_path; }

private:
    CatalogueStore(sqlite3 *db, const QString &path, bool readOnly = false);
    bool loadRows(QString *error);
    std::optional<CatalogueOpenError::Reason> checkCatalogue(QString *detail);
    // Prepares one statement and starts its work bound afresh; nullptr when the engine refused it.
    sqlite3_stmt *prepare(const char *sql);
    bool exec(const char *sql, const QVector<QString> &texts, qint64 id, qint64 *insertedId = nullptr);

    struct StoredRow {
        qint64 id;
        CatalogueEntry entry;
    };
    enum class Pending { None, AddNew, Edit };

    sqlite3 *m_db;
    QString m_path;
    QVector<StoredRow> m_rows;
    int m_pos = -1; // -1 before the first row, m_rows.size() after the last
    bool m_onDeleted = false; // the current row was just deleted; m_pos is the row after it
    Pending m_pending = Pending::None;
    CatalogueEntry m_buffer;
    qint64 m_writeCount = 0;
    QString m_lastError;
    bool m_readOnly;
    QString m_readOnlyReason;
    // Progress callbacks of the running statement; the engine stops the statement at the bound.
    qint64 m_progressTicks = 0;
};
