#include "catalogue/catalogue_store.h"

#include "app/message_text.h"
#include "catalogue/engine_reason.h"

#include "reader/cp1251.h"
#include "reader/text_decoding.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

QString engineMessage(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// Why the engine refused, in Bulgarian: read at once after the failing call, while its codes
// are still the failure's.
QString failureReason(sqlite3 *db)
{
    return engineReason(sqlite3_extended_errcode(db), sqlite3_system_errno(db), engineMessage(db));
}

QString decodeField(QByteArrayView bytes, bool oldCodePage)
{
    return oldCodePage ? cp1251::decode(bytes) : QString::fromUtf8(bytes);
}

// A UTF-16 unit takes at least one byte of the field and at most three (a character of four
// bytes gives two units): a field of more bytes than this is surely over-long.
constexpr qsizetype WholeFieldBytes = 3 * catalogue::LongestField;
// Bytes enough at either end for the half of a shortened field that each end gives.
constexpr qsizetype EndBytes = 2 * catalogue::LongestField;

// A field over WholeFieldBytes: only its two ends are decoded, each cut at a whole character.
QString overLongFieldText(QByteArrayView bytes, bool blob)
{
    QByteArrayView head = bytes.first(EndBytes);
    QByteArrayView tail = bytes.last(EndBytes);
    QByteArrayView utf8Head = head.first(utf8WholeSequencesPrefix(head));
    // A character's continuation bytes (at most three) that the cut parted from its lead.
    QByteArrayView utf8Tail = tail;
    for (int i = 0; i < 3 && (uchar(utf8Tail.front()) & 0xC0) == 0x80; ++i)
        utf8Tail = utf8Tail.sliced(1);
    const bool oldCodePage = blob || !scanUtf8(utf8Head).valid || !scanUtf8(utf8Tail).valid;
    if (!oldCodePage) {
        head = utf8Head;
        tail = utf8Tail;
    }
    return shortenedInMiddle(
        decodeField(head, oldCodePage) + decodeField(tail, oldCodePage), catalogue::LongestField);
}

// A field's text, shortened in the middle past catalogue::LongestField.
QString columnText(sqlite3_stmt *stmt, int column)
{
    const bool blob = sqlite3_column_type(stmt, column) == SQLITE_BLOB;
    const auto *data = static_cast<const char *>(sqlite3_column_blob(stmt, column));
    const QByteArrayView bytes(data, data ? sqlite3_column_bytes(stmt, column) : 0);
    // A damaged or crafted catalogue may hold fields of many megabytes: decoded whole, they would
    // be copied into every list and box.
    if (bytes.size() > WholeFieldBytes)
        return overLongFieldText(bytes, blob);
    // A catalogue converted from an old one may hold Windows-1251 bytes, as a blob or as
    // text that is not UTF-8.
    const bool oldCodePage = blob || !scanUtf8(bytes).valid;
    return shortenedInMiddle(decodeField(bytes, oldCodePage), catalogue::LongestField);
}

// The engine's virtual machine calls back every ProgressStep instructions; a statement that
// runs MaxProgressTicks callbacks (some 10^8 instructions, seconds of work) is stopped. Reading a
// catalogue of a million rows takes well under 10^4 of them; only a hostile file comes near.
constexpr int ProgressStep = 1000;
constexpr qint64 MaxProgressTicks = 100000;
// The engine's memory, for all its connections in this process (the catalogue is its only user).
// Its temporary tables and sorts are kept in memory (temp_store), so this bound is also the
// bound of anything it would otherwise spill into the temporary folder.
constexpr qint64 EngineHeapLimit = qint64(512) << 20;

// Data, never code: no trigger fires, no view runs, no function named in the schema is called
// unless the engine marks it harmless, and the schema cannot be written through this connection.
bool openDefensively(sqlite3 *db)
{
    const std::pair<int, int> settings[] = {
#ifdef SQLITE_DBCONFIG_DEFENSIVE
        { SQLITE_DBCONFIG_DEFENSIVE, 1 },
#endif
#ifdef SQLITE_DBCONFIG_ENABLE_TRIGGER
        { SQLITE_DBCONFIG_ENABLE_TRIGGER, 0 },
#endif
#ifdef SQLITE_DBCONFIG_ENABLE_VIEW
        { SQLITE_DBCONFIG_ENABLE_VIEW, 0 },
#endif
#ifdef SQLITE_DBCONFIG_TRUSTED_SCHEMA
        { SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0 },
#endif
    };
    for (const auto &[option, wanted] : settings) {
        int now = -1;
        if (sqlite3_db_config(db, option, wanted, &now) != SQLITE_OK || now != wanted)
            return false;
    }
    // trusted_schema again for an engine without the setting above; memory for temporary tables.
    return sqlite3_exec(
               db, "PRAGMA trusted_schema = OFF; PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

// The first line of the engine's words on a damaged file ("*** in database main ***" first).
QString firstFinding(const QString &report)
{
    const QStringList lines = report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("***")))
            return line;
    }
    return report;
}

// The permission bits say what the owner meant, even where the superuser could ignore them.
bool hasAnyOf(QFileDevice::Permissions permissions, QFileDevice::Permissions wanted)
{
    return (permissions & wanted) != 0;
}

} // namespace

QString CatalogueOpenError::message() const
{
    QString why;
    switch (reason) {
    case Reason::Missing: why = QStringLiteral("файлът не съществува"); break;
    case Reason::NotAFile: why = QStringLiteral("това не е файл"); break;
    case Reason::Empty: why = QStringLiteral("файлът е празен"); break;
    case Reason::Unreadable: why = QStringLiteral("файлът не може да бъде прочетен"); break;
    case Reason::NotADatabase: why = QStringLiteral("файлът не е база данни"); break;
    case Reason::NotACatalogue:
        why = QStringLiteral("в базата данни няма таблица Phones с полета Name, Number и Avtor");
        break;
    case Reason::Damaged: why = QStringLiteral("файлът е повреден"); break;
    }
    QString text = QStringLiteral("Каталогът %1 не може да бъде отворен: %2.").arg(path, why);
    if (!detail.isEmpty())
        text += QStringLiteral(" (%1)").arg(detail);
    return text;
}

CatalogueStore::CatalogueStore(sqlite3 *db, const QString &path, bool readOnly)
    : m_db(db)
    , m_path(path)
    , m_readOnly(readOnly)
{
}

CatalogueStore::~CatalogueStore() { sqlite3_close(m_db); }

CatalogueStore::Opened CatalogueStore::open(const QString &path)
{
    using Reason = CatalogueOpenError::Reason;
    auto failure = [&](Reason reason, const QString &detail = {}) {
        return Opened { nullptr, CatalogueOpenError { reason, path, detail } };
    };

    const QFileInfo info(path);
    if (!info.exists())
        return failure(Reason::Missing);
    if (!info.isFile())
        return failure(Reason::NotAFile);
    if (info.size() == 0)
        return failure(Reason::Empty);
    const auto permissions = info.permissions();
    if (!info.isReadable() || !hasAnyOf(permissions, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther))
        return failure(Reason::Unreadable);
    // A change also writes a journal beside the file, so the folder must take new files too.
    const bool readOnly = !info.isWritable()
        || !hasAnyOf(permissions, QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)
        || !QFileInfo(info.absolutePath()).isWritable();

    sqlite3 *db = nullptr;
    // No SQLITE_OPEN_CREATE: a catalogue is never made in place of a missing one.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
        readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString detail = db ? engineMessage(db) : QString();
        sqlite3_close(db);
        return failure(Reason::Unreadable, detail);
    }
    // The engine opens a file it cannot write (a read-only disk) for reading only.
    std::unique_ptr<CatalogueStore> store(
        new CatalogueStore(db, path, readOnly || sqlite3_db_readonly(db, "main") == 1));
    if (!openDefensively(db))
        return failure(Reason::Unreadable, engineMessage(db));
    sqlite3_hard_heap_limit64(EngineHeapLimit);
    sqlite3_progress_handler(
        db, ProgressStep,
        [](void *self) -> int {
            return ++static_cast<CatalogueStore *>(self)->m_progressTicks > MaxProgressTicks;
        },
        store.get());
    sqlite3_busy_timeout(db, 2000);

    // Reading the schema is the first touch of the file: a non-database fails in the check.
    QString error;
    std::optional<Reason> refused = store->checkCatalogue(&error);
    if (!refused && !store->loadRows(&error)) {
        const int code = sqlite3_errcode(db) & 0xff;
        refused = code == SQLITE_OK || code == SQLITE_ERROR ? Reason::NotACatalogue : Reason::Unreadable;
    }
    if (refused) {
        const int code = sqlite3_errcode(db) & 0xff;
        if (code == SQLITE_NOTADB)
            return failure(Reason::NotADatabase, error);
        if (code == SQLITE_CORRUPT)
            return failure(Reason::Damaged, error);
        if (*refused == Reason::Unreadable)
            return failure(Reason::Unreadable, failureReason(db));
        return failure(*refused, error);
    }
    return Opened { std::move(store), std::nullopt };
}

CatalogueStore::Opened CatalogueStore::create(const QString &path)
{
    if (QFileInfo::exists(path))
        return Opened { nullptr,
            CatalogueOpenError {
                CatalogueOpenError::Reason::NotAFile, path, QStringLiteral("файлът вече съществува") } };
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(
        QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const char *schema = "CREATE TABLE Phones ("
                         " id INTEGER PRIMARY KEY,"
                         " Name TEXT NOT NULL DEFAULT '',"
                         " Number TEXT NOT NULL DEFAULT '',"
                         " Avtor TEXT NOT NULL DEFAULT '')";
    if (rc != SQLITE_OK || sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString detail = db ? engineMessage(db) : QString();
        sqlite3_close(db);
        return Opened { nullptr,
            CatalogueOpenError { CatalogueOpenError::Reason::Unreadable, path, detail } };
    }
    return Opened { std::unique_ptr<CatalogueStore>(new CatalogueStore(db, path)), std::nullopt };
}

sqlite3_stmt *CatalogueStore::prepare(const char *sql)
{
    m_progressTicks = 0;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

std::optional<CatalogueOpenError::Reason> CatalogueStore::checkCatalogue(QString *detail)
{
    using Reason = CatalogueOpenError::Reason;
    // The engine's own word on what Phones is: a view, a virtual table or a table of another
    // module's is no catalogue, nor is a table with computed columns.
    const char *const checks[] = {
        "SELECT count(*) FROM pragma_table_list"
        " WHERE schema = 'main' AND name = 'Phones' COLLATE NOCASE AND type = 'table'",
        "SELECT count(*) = 0 FROM pragma_table_xinfo('Phones') WHERE hidden <> 0",
    };
    for (const char *check : checks) {
        sqlite3_stmt *stmt = prepare(check);
        const int rc = stmt ? sqlite3_step(stmt) : SQLITE_ERROR;
        const bool passed = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 1;
        *detail = rc == SQLITE_ROW ? QString() : engineMessage(m_db);
        sqlite3_finalize(stmt);
        if (!passed)
            return rc == SQLITE_ROW || rc == SQLITE_DONE ? Reason::NotACatalogue : Reason::Unreadable;
    }
    // The engine's quick check of every page, without comparing indexes with their tables: a file
    // whose pages or keys are broken is refused before anything is read or written.
    sqlite3_stmt *stmt = prepare("PRAGMA quick_check(1)");
    const int rc = stmt ? sqlite3_step(stmt) : SQLITE_ERROR;
    const QString report = rc == SQLITE_ROW ? columnText(stmt, 0) : engineMessage(m_db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) {
        *detail = report;
        return Reason::Unreadable;
    }
    if (report != QLatin1String("ok")) {
        *detail = firstFinding(report);
        return Reason::Damaged;
    }
    return std::nullopt;
}

bool CatalogueStore::loadRows(QString *error)
{
    sqlite3_stmt *stmt = prepare("SELECT rowid, Name, Number, Avtor FROM Phones ORDER BY rowid");
    if (!stmt) {
        *error = engineMessage(m_db);
        return false;
    }
    m_rows.clear();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // A missing (null) field reads as empty text.
        m_rows.append({ sqlite3_column_int64(stmt, 0),
            { columnText(stmt, 1), columnText(stmt, 2), columnText(stmt, 3) } });
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        *error = engineMessage(m_db);
        return false;
    }
    m_pos = m_rows.isEmpty() ? -1 : 0;
    return true;
}

bool CatalogueStore::isBOF() const { return m_rows.isEmpty() || m_pos < 0; }
bool CatalogueStore::isEOF() const { return m_rows.isEmpty() || m_pos >= m_rows.size(); }

void CatalogueStore::MoveFirst() { moveTo(0); }
void CatalogueStore::MoveLast() { moveTo(m_rows.size() - 1); }

void CatalogueStore::MoveNext()
{
    // After a delete the cursor already stands at the row that followed.
    moveTo(m_onDeleted ? m_pos : m_pos + 1);
}

void CatalogueStore::MovePrevious() { moveTo(m_pos - 1); }

void CatalogueStore::Move(int rows) { moveTo(m_pos + rows); }

int CatalogueStore::position() const
{
    return (m_onDeleted || m_pos < 0 || m_pos >= m_rows.size()) ? -1 : m_pos;
}

void CatalogueStore::moveTo(int row)
{
    m_onDeleted = false;
    m_pending = Pending::None;
    if (m_rows.isEmpty())
        m_pos = -1;
    else
        m_pos = std::clamp(row, -1, int(m_rows.size()));
}

const CatalogueEntry &CatalogueStore::currentEntry() const
{
    static const CatalogueEntry none;
    const int pos = position();
    return pos < 0 ? none : m_rows[pos].entry;
}

QString CatalogueStore::field(CatalogueField f) const
{
    const CatalogueEntry &entry = currentEntry();
    switch (f) {
    case CatalogueField::Name: return entry.Name;
    case CatalogueField::Number: return entry.Number;
    case CatalogueField::Avtor: return entry.Avtor;
    }
    return {};
}

void CatalogueStore::AddNew()
{
    m_pending = Pending::AddNew;
    m_buffer = {};
}

void CatalogueStore::Edit()
{
    if (position() < 0)
        return;
    m_pending = Pending::Edit;
    m_buffer = currentEntry();
}

void CatalogueStore::setField(CatalogueField f, const QString &value)
{
    switch (f) {
    case CatalogueField::Name: m_buffer.Name = value; break;
    case CatalogueField::Number: m_buffer.Number = value; break;
    case CatalogueField::Avtor: m_buffer.Avtor = value; break;
    }
}

bool CatalogueStore::exec(const char *sql, const QVector<QString> &texts, qint64 id, qint64 *insertedId)
{
    if (m_readOnly) {
        m_lastError = m_readOnlyReason.isEmpty() ? QStringLiteral("файлът или папката му са само за четене")
                                                 : m_readOnlyReason;
        return false;
    }
    sqlite3_stmt *stmt = prepare(sql);
    if (!stmt) {
        m_lastError = failureReason(m_db);
        return false;
    }
    int column = 1;
    for (const QString &text : texts) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(stmt, column++, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }
    if (id >= 0)
        sqlite3_bind_int64(stmt, column, id);
    // One statement is one transaction: a crash never leaves half a row.
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        m_lastError = failureReason(m_db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        return false;
    }
    if (insertedId)
        *insertedId = sqlite3_last_insert_rowid(m_db);
    ++m_writeCount;
    return true;
}

bool CatalogueStore::Update()
{
    const Pending pending = std::exchange(m_pending, Pending::None);
    if (pending == Pending::AddNew) {
        qint64 id = -1;
        if (!exec("INSERT INTO Phones (Name, Number, Avtor) VALUES (?, ?, ?)",
                { m_buffer.Name, m_buffer.Number, m_buffer.Avtor }, -1, &id))
            return false;
        m_rows.append({ id, m_buffer });
        return true;
    }
    if (pending == Pending::Edit && position() >= 0) {
        StoredRow &row = m_rows[m_pos];
        // Only the changed fields are written: a field stored in an old code page keeps its bytes.
        QByteArray sql = "UPDATE Phones SET ";
        QVector<QString> changed;
        const std::pair<const char *, QString CatalogueEntry::*> columns[]
            = { { "Name", &CatalogueEntry::Name }, { "Number", &CatalogueEntry::Number },
                  { "Avtor", &CatalogueEntry::Avtor } };
        for (const auto &[column, field] : columns) {
            if (row.entry.*field == m_buffer.*field)
                continue;
            sql += changed.isEmpty() ? "" : ", ";
            sql += QByteArray(column) + " = ?";
            changed.append(m_buffer.*field);
        }
        if (changed.isEmpty())
            return true;
        if (!exec((sql + " WHERE rowid = ?").constData(), changed, row.id))
            return false;
        row.entry = m_buffer;
        return true;
    }
    return false;
}

bool CatalogueStore::Delete()
{
    const int pos = position();
    if (pos < 0)
        return false;
    if (!exec("DELETE FROM Phones WHERE rowid = ?", {}, m_rows[pos].id))
        return false;
    m_rows.remove(pos);
    m_pending = Pending::None;
    m_onDeleted = true;
    return true;
}

void CatalogueStore::refuseWrites(const QString &reason)
{
    m_readOnly = true;
    m_readOnlyReason = reason;
}

int CatalogueStore::indexOfId(qint64 id) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == id)
            return i;
    }
    return -1;
}
