/*
 * Exercises the catalogue store on real files: cursor movement, adding, editing and deleting, old
 * encodings, over-long fields and files that must be refused. A typical test writes a file with
 * the fixture's helpers, opens it through CatalogueStore, changes it and reads the file again by a
 * separate route, so that what is stored is checked and not just what the store reports. Changes
 * follow a fixed order: Edit or AddNew, then setField, then Update. The tests share one temporary
 * folder and keep apart by file name.
 */
#include "catalogue/catalogue_store.h"
#include "catalogue_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

// Lets the enum travel through QVariant, which addColumn and QFETCH need for the reason column of
// the refused files.
Q_DECLARE_METATYPE(CatalogueOpenError::Reason)

class TestCatalogueStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The folder lives as long as the test object and is not emptied between tests, so a new test
    // needs a file name that no other uses.
    QString path(const QString &name = QStringLiteral("BAZA.mdb")) const { return m_dir.filePath(name); }

    // Gives null both when the file cannot be written and when the store refuses it; the reason
    // for a refusal is dropped here. The caller owns the store.
    std::unique_ptr<CatalogueStore> openRows(const QList<CatalogueEntry> &rows, const QString &name)
    {
        if (!writeCatalogue(path(name), rows))
            return nullptr;
        return std::move(CatalogueStore::open(path(name)).store);
    }

private slots:
    void cursorWalksBothEnds()
    {
        auto store = openRows({ { "A", "x", "" }, { "B", "y", "" }, { "C", "z", "" } }, "walk.mdb");
        QVERIFY(store);
        // A freshly opened store already stands on its first row, with no MoveFirst().
        QCOMPARE(store->field(CatalogueField::Name), QStringLiteral("A"));
        // Stepping back from the first row lands before it, a place of its own: BOF is set, fields
        // read empty, and one MoveNext() returns to A.
        store->MovePrevious();
        QVERIFY(store->isBOF());
        QVERIFY(!store->isEOF());
        QVERIFY(store->field(CatalogueField::Name).isEmpty());
        store->MoveNext();
        QCOMPARE(store->field(CatalogueField::Name), QStringLiteral("A"));
        store->MoveLast();
        QCOMPARE(store->field(CatalogueField::Name), QStringLiteral("C"));
        store->MoveNext();
        QVERIFY(store->isEOF());
        QVERIFY(!store->isBOF());
        // The far end mirrors this: from EOF one step back reaches the last row again.
        store->MovePrevious();
        QCOMPARE(store->field(CatalogueField::Name), QStringLiteral("C"));
        store->MoveFirst();
        // Move() counts from the current row, so 2 from A is C. Five more would pass the end, and
        // the cursor stops at EOF.
        store->Move(2);
        QCOMPARE(store->field(CatalogueField::Name), QStringLiteral("C"));
        store->Move(5);
        QVERIFY(store->isEOF());
    }

    void emptyTableIsBothEnds()
    {
        auto store = openRows({}, "empty.mdb");
        QVERIFY(store);
        // With no rows the two ends coincide, and this is the one case here where BOF and EOF hold
        // together. Moving must change nothing and must not fail.
        QVERIFY(store->isBOF() && store->isEOF());
        store->MoveFirst();
        store->MoveNext();
        QVERIFY(store->isBOF() && store->isEOF());
        QCOMPARE(store->position(), -1);
    }

    void appendGoesLastAndCursorStays()
    {
        auto store = openRows({ { "A", "x", "" }, { "B", "y", "" } }, "append.mdb");
        store->MoveFirst();
        store->AddNew();
        store->setField(CatalogueField::Name, "N");
        store->setField(CatalogueField::Number, "n");
        QVERIFY(store->Update());
        // Update() after AddNew() leaves the cursor on the row it was on, so a caller that wants
        // to show the new row has to move there, as MoveLast() does next.
        QCOMPARE(store->field(CatalogueField::Name), QStringLiteral("A"));
        store->MoveLast();
        QCOMPARE(store->field(CatalogueField::Name), QStringLiteral("N"));
        // Reads the file while the store is still open, which shows that Update() has already
        // stored the row and does not wait for the store to close.
        const auto rows = readCatalogue(path("append.mdb"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.last().Name, QStringLiteral("N"));
    }

    void editIsStoredAndUnchangedSaveWritesNothing()
    {
        auto store = openRows({ { "A", "x", "1" }, { "B", "y", "2" } }, "edit.mdb");
        const qint64 before = store->writeCount();
        store->MoveLast();
        store->Edit();
        // All three values equal those already stored, so Update() succeeds but must leave the
        // write count alone.
        store->setField(CatalogueField::Name, "B");
        store->setField(CatalogueField::Number, "y");
        store->setField(CatalogueField::Avtor, "2");
        QVERIFY(store->Update());
        QCOMPARE(store->writeCount(), before);

        // The cursor is still on B after the save, so a second Edit() needs no move. One changed
        // field now counts as one write.
        store->Edit();
        store->setField(CatalogueField::Avtor, "24/Arial/14/1/2");
        QVERIFY(store->Update());
        QCOMPARE(store->writeCount(), before + 1);
        QCOMPARE(readCatalogue(path("edit.mdb")).at(1).Avtor, QStringLiteral("24/Arial/14/1/2"));
    }

    void deleteThenMoveOn()
    {
        auto store = openRows({ { "A", "x", "" }, { "B", "y", "" }, { "C", "z", "" } }, "delete.mdb");
        store->MoveFirst();
        store->MoveNext();
        QVERIFY(store->Delete());
        // After a deletion the cursor has no row and its position is -1, yet its place is
        // remembered: MoveNext() goes to C, the row that followed B, and not to the start.
        QCOMPARE(store->position(), -1);
        store->MoveNext();
        QCOMPARE(store->field(CatalogueField::Name), QStringLiteral("C"));
        store->MoveFirst();
        QCOMPARE(store->field(CatalogueField::Name), QStringLiteral("A"));
        const auto rows = readCatalogue(path("delete.mdb"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).Name, QStringLiteral("C"));
    }

    void nullFieldsReadEmpty()
    {
        const QString file = path("null.mdb");
        QVERIFY(writeCatalogue(file, {}));
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        // The table is made anew with plain columns that accept NULL, so that the row can lack
        // both its Number and its Avtor.
        QCOMPARE(sqlite3_exec(db,
                     "CREATE TABLE T2(x); DROP TABLE Phones;"
                     "CREATE TABLE Phones(Name TEXT, Number TEXT, Avtor TEXT);"
                     "INSERT INTO Phones VALUES ('A', NULL, NULL);",
                     nullptr, nullptr, nullptr),
            SQLITE_OK);
        // The test's own connection is closed before the store opens the file, so the two cannot
        // get in each other's way.
        sqlite3_close(db);
        auto opened = CatalogueStore::open(file);
        QVERIFY(opened.store);
        QCOMPARE(opened.store->field(CatalogueField::Name), QStringLiteral("A"));
        QVERIFY(opened.store->field(CatalogueField::Number).isEmpty());
    }

    // A catalogue converted from an old one may hold Windows-1251 bytes, as a BLOB or as text
    // that is not UTF-8. They read as Windows-1251, and a save leaves every field it did not
    // change byte for byte as it was.
    void windows1251FieldsReadAndSurviveASave()
    {
        const QString file = path("legacy.mdb");
        QVERIFY(writeCatalogue(file, {}));
        // The first two bytes show why this is not UTF-8: 0xD5 would open a two-byte character,
        // but 0xE8 cannot continue one. In Windows-1251 they are "Хи".
        const QByteArray title = "\xd5\xe8\xf2\xfa\xf0 \xcf\xe5\xf2\xfa\xf0"; // "Хитър Петър"
        const QByteArray author = "\xc5\xeb\xe8\xed \xcf\xe5\xeb\xe8\xed"; // "Елин Пелин"
        // Bound byte arrays are stored as BLOBs. The cast turns the title into text without
        // changing its bytes, so one row covers both ways of storing.
        QVERIFY(runSql(file, "INSERT INTO Phones (Name, Number, Avtor) VALUES (CAST(? AS TEXT), ?, '')",
            { title, author }));
        const QList<StoredField> before = storedFields(file, 0);
        QCOMPARE(before.value(0), (StoredField { title, "text" }));
        QCOMPARE(before.value(1), (StoredField { author, "blob" }));

        auto store = CatalogueStore::open(file).store;
        QVERIFY(store);
        QCOMPARE(store->field(CatalogueField::Name), QStringLiteral("Хитър Петър"));
        QCOMPARE(store->field(CatalogueField::Number), QStringLiteral("Елин Пелин"));
        // A save as the catalogue window makes it: every box back, only the state changed.
        store->Edit();
        // The text handed back is the decoded form. The store has to see that it equals what it
        // read; writing it out again would turn the old bytes into UTF-8.
        store->setField(CatalogueField::Name, store->field(CatalogueField::Name));
        store->setField(CatalogueField::Number, store->field(CatalogueField::Number));
        store->setField(CatalogueField::Avtor, "7/Arial/14/1/2");
        QVERIFY(store->Update());
        const QList<StoredField> after = storedFields(file, 0);
        // Compares the storage type as well as the bytes, so a BLOB that came back as text would
        // fail too.
        QCOMPARE(after.mid(0, 2), before.mid(0, 2));
        QCOMPARE(after.value(2).bytes, QByteArray("7/Arial/14/1/2"));
    }

    // A crafted catalogue's author of many megabytes is held as its start and end, each cut at a
    // whole character, in the code page it is stored in; a save as the catalogue window makes it
    // (every box back, only the state changed) leaves it byte for byte as it was.
    void overLongFieldsAreHeldShortenedAndKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("asBlob");
        QTest::addColumn<QString>("start"); // what the held field starts with
        QTest::addColumn<QString>("end"); // and ends with
        // The bound counts UTF-16 units, as QString::size() does, not stored bytes: the first row
        // holds twice as many bytes as the bound and is still kept whole.
        const qsizetype bound = catalogue::LongestField;
        const QString cyrillic(bound, QChar(0x0416)); // "Ж", two bytes of UTF-8
        // Giving the same text as start and end marks the row as one that must not be shortened.
        QTest::newRow("at the bound: whole") << cyrillic.toUtf8() << false << cyrillic << cyrillic;
        // "Начало" has 6 letters and "Краят" 5, so with bound - 10 letters between them the length
        // is bound + 1, the smallest that has to be cut.
        const QString oneOver = QStringLiteral("Начало") + QString(bound - 10, QChar(0x0416)) + "Краят";
        QTest::newRow("one over the bound")
            << oneOver.toUtf8() << false << QStringLiteral("НачалоЖ") << QStringLiteral("ЖКраят");
        QTest::newRow("UTF-8 of 5 MB") << ("Начало" + QByteArray(5'000'000, 'a') + "Краят") << false
                                       << QStringLiteral("Начало") << QStringLiteral("Краят");
        // Four bytes and two UTF-16 units each: no cut may part a pair.
        const QString clef = QString::fromUcs4(U"\U0001D11E");
        // The single letter in front puts every pair at an odd offset, so a cut at an even offset
        // within the run would part one.
        QTest::newRow("letters beyond the basic plane")
            << (QStringLiteral("Н") + clef.repeated(100'000) + QStringLiteral("К")).toUtf8() << false
            << QStringLiteral("Н") + clef << clef + QStringLiteral("К");
        // 0xE0 is "а" in Windows-1251, so the field reads as "На", a long run of "а" and "кр".
        // That is why the expected ends are "Наа" and "акр".
        const QByteArray oldBytes = QByteArray("\xcd\xe0") + QByteArray(100'000, '\xe0') + "\xea\xf0";
        QTest::newRow("Windows-1251 text")
            << oldBytes << false << QStringLiteral("Наа") << QStringLiteral("акр");
        QTest::newRow("Windows-1251 blob")
            << oldBytes << true << QStringLiteral("Наа") << QStringLiteral("акр");
    }

    void overLongFieldsAreHeldShortenedAndKeepTheirBytes()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, asBlob);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const QString file = path("long.mdb");
        // All data rows use this one file name, so the file of the row before has to go first.
        QFile::remove(file);
        QVERIFY(writeCatalogue(file, {}));
        QVERIFY(runSql(file,
            asBlob ? "INSERT INTO Phones (Name, Number, Avtor) VALUES ('Заглавие', ?, '')"
                   : "INSERT INTO Phones (Name, Number, Avtor) VALUES ('Заглавие', CAST(? AS TEXT), '')",
            { stored }));
        const QList<StoredField> before = storedFields(file, 0);

        auto store = CatalogueStore::open(file).store;
        QVERIFY(store);
        const QString author = store->field(CatalogueField::Number);
        QVERIFY2(author.size() <= catalogue::LongestField, qPrintable(QString::number(author.size())));
        QVERIFY2(
            author.startsWith(start) && author.endsWith(end), qPrintable(author.left(20) + author.right(20)));
        const bool whole = start == end;
        // The ellipsis marks a shortened field and must be missing from a whole one, so a reader
        // can tell the two apart.
        QCOMPARE(author.contains(QChar(0x2026)), !whole);
        // Shortening may not throw away more than it must: the two units of slack allow each of
        // the two cuts to drop one rather than split a pair.
        if (!whole)
            QVERIFY(author.size() >= catalogue::LongestField - 2);
        // Each high surrogate needs a low one right after it and each low one a high one right
        // before it; the index tests keep the look to either side inside the string.
        for (qsizetype i = 0; i < author.size(); ++i)
            QVERIFY2(!author.at(i).isSurrogate()
                    || (author.at(i).isHighSurrogate() && i + 1 < author.size()
                        && author.at(i + 1).isLowSurrogate())
                    || (author.at(i).isLowSurrogate() && i > 0 && author.at(i - 1).isHighSurrogate()),
                qPrintable(QStringLiteral("a lone surrogate at %1").arg(i)));

        store->Edit();
        store->setField(CatalogueField::Name, store->field(CatalogueField::Name));
        // This hands back the shortened text. If the store took it for a change, the save would
        // replace megabytes of the author by its two ends.
        store->setField(CatalogueField::Number, author);
        store->setField(CatalogueField::Avtor, "7/Arial/14/1/2");
        QVERIFY(store->Update());
        const QList<StoredField> after = storedFields(file, 0);
        QVERIFY(after.value(1) == before.value(1));
        QCOMPARE(after.value(2).bytes, QByteArray("7/Arial/14/1/2"));
    }

    void brokenFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        // The setup goes through the table as an int and is cast back to Setup below, which spares
        // that enum a metatype declaration.
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("permissions");
        QTest::addColumn<CatalogueOpenError::Reason>("reason");
        using R = CatalogueOpenError::Reason;
        const int readWrite = int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        QTest::newRow("missing") << "missing.mdb" << int(Setup::None) << 0 << R::Missing;
        QTest::newRow("a folder") << "folder.mdb" << int(Setup::Folder) << 0 << R::NotAFile;
        QTest::newRow("zero bytes") << "zero.mdb" << int(Setup::Empty) << readWrite << R::Empty;
        QTest::newRow("not a database") << "text.mdb" << int(Setup::Text) << readWrite << R::NotADatabase;
        // A valid catalogue with all permissions taken away, so its content gives no reason to
        // refuse it.
        QTest::newRow("unreadable") << "unreadable.mdb" << int(Setup::Catalogue) << 0 << R::Unreadable;
        QTest::newRow("no Phones table")
            << "other.mdb" << int(Setup::OtherDatabase) << readWrite << R::NotACatalogue;
    }

    void brokenFilesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(int, setup);
        QFETCH(int, permissions);
        QFETCH(CatalogueOpenError::Reason, reason);
        const QString file = path(name);
        switch (Setup(setup)) {
        case Setup::None: break;
        case Setup::Folder: QVERIFY(QDir(m_dir.path()).mkdir(name)); break;
        case Setup::Empty: QVERIFY(writeBytes(file, {})); break;
        case Setup::Text:
            // One line is 38 bytes in UTF-8, so the file has 11,400 bytes, far more than the
            // 100-byte header of an SQLite database. It is refused for what it holds, not for
            // being short.
            QVERIFY(writeBytes(file, QByteArray("Това не е база данни.\n").repeated(300)));
            break;
        case Setup::Catalogue: QVERIFY(writeCatalogue(file, { { "A", "x", "" } })); break;
        case Setup::OtherDatabase: {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
            QCOMPARE(
                sqlite3_exec(db, "CREATE TABLE Books(Title TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
            break;
        }
        }
        const bool isFile = QFileInfo(file).isFile();
        // The bytes must be read before the permissions change, since the unreadable row could not
        // be read afterwards. The missing file and the folder have no bytes to compare.
        const QByteArray bytesBefore = isFile ? readBytes(file) : QByteArray();
        if (isFile)
            QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions(permissions)));

        const auto opened = CatalogueStore::open(file);
        // A refusal gives no store and always an error, whose message has to name the file so that
        // the user knows which one is meant.
        QVERIFY(!opened.store);
        QVERIFY(opened.error);
        QCOMPARE(opened.error->reason, reason);
        QVERIFY2(opened.error->message().contains(file), qPrintable(opened.error->message()));

        // Nothing was created or changed in its place.
        if (Setup(setup) == Setup::None)
            QVERIFY(!QFileInfo::exists(file));
        if (isFile) {
            // Gives the owner access again, without which the comparison could not read the
            // unreadable file.
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
            QCOMPARE(readBytes(file), bytesBefore);
        }
    }

private:
    enum class Setup { None, Folder, Empty, Text, Catalogue, OtherDatabase };

    static bool writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        // A short write counts as failure too, so a test never goes on with half a file.
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    static QByteArray readBytes(const QString &file)
    {
        QFile f(file);
        // The marker text keeps a file that cannot be opened from passing for an empty one, which
        // matters for the row with zero bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
    }
};

// No window is needed here, so the tests run under a core application without a display.
QTEST_GUILESS_MAIN(TestCatalogueStore)
#include "tst_catalogue_store.moc"
