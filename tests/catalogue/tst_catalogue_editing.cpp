#include "catalogue/catalogue_editing.h"
#include "catalogue_fixture.h"
#include "reader/text_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using Rows = QList<CatalogueEntry>;
using AdditionCheck = CatalogueEditing::AdditionCheck;
using Added = CatalogueEditing::AdditionResult::Outcome;
using Deleted = CatalogueEditing::DeletionResult::Outcome;
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(CatalogueEntry)
Q_DECLARE_METATYPE(AdditionCheck)
Q_DECLARE_METATYPE(Added)
Q_DECLARE_METATYPE(Deleted)

namespace {

const CatalogueEntry Blank {};
const CatalogueEntry Old { "Стара", "А", "40/Arial/12/0/0" };
const QString Tale = QStringLiteral("Нова приказка.\nИмало едно време цар, който имал три дъщери.");
const QString Folk = QStringLiteral("Български народни приказки");
const QByteArray OldText = "стар текст";

// A change refused because another program holds the catalogue.
const QString CatalogueHeld = QStringLiteral("каталогът е зает от друга програма");

// While it lives, no file of this process may grow past `bytes`, as on a disk that is full: a write
// past it fails with EFBIG (SIGXFSZ, which would end the process, is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { rlim_t(bytes), m_old.rlim_max };
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

} // namespace

// The catalogue's rules for adding, saving and deleting works, on a real catalogue file and
// program folder, without any window.
class TestCatalogueEditing : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<CatalogueStore> m_store;
    std::unique_ptr<CatalogueEditing> m_editing;

    QString filePath(const QString &name) const { return m_folder->filePath(name); }
    QString catalogue() const { return filePath(QStringLiteral("BAZA.mdb")); }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    QByteArray fileBytes(const QString &name) const
    {
        QFile file(filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Opens the catalogue over these rows on its first row, with the works' files in programFolder.
    bool open(const Rows &rows, const QString &programFolder = {})
    {
        if (!writeCatalogue(catalogue(), rows))
            return false;
        auto opened = CatalogueStore::open(catalogue());
        if (opened.error) {
            qWarning() << opened.error->message();
            return false;
        }
        m_store = std::move(opened.store);
        m_store->MoveFirst();
        m_editing = std::make_unique<CatalogueEditing>(
            *m_store, programFolder.isEmpty() ? m_folder->path() : programFolder);
        return true;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void cleanup()
    {
        m_editing.reset();
        m_store.reset();
        m_folder.reset();
    }

    // Add mode starts on the blank last row; leaving it without a confirmation writes nothing,
    // and what is typed there is never saved over the row the boxes show.
    void addModeStoresOnlyWhatIsConfirmed()
    {
        QVERIFY(open({ Old, Blank }));
        QCOMPARE(m_editing->mode(), CatalogueEditing::Mode::Browse);
        m_editing->beginAddition();
        QCOMPARE(m_editing->mode(), CatalogueEditing::Mode::Add);
        QCOMPARE(m_store->position(), 1);
        QCOMPARE(m_editing->saveBoxes({ "Нова", Folk, "" }), CatalogueEditing::SaveResult::SkippedInAddMode);
        m_store->MovePrevious(); // stepping back to correct a work saves nothing either
        QCOMPARE(m_editing->saveBoxes({ "Нова", Folk, "" }), CatalogueEditing::SaveResult::SkippedInAddMode);
        QVERIFY(!m_editing->workToDelete());
        QCOMPARE(m_editing->deleteCurrentWork().outcome, Deleted::NothingToDelete);
        m_editing->cancelAddition();
        QCOMPARE(m_editing->mode(), CatalogueEditing::Mode::Browse);
        QCOMPARE(m_store->writeCount(), 0);
        QCOMPARE(readCatalogue(catalogue()), (Rows { Old, Blank }));
    }

    void browseModeSavesTheBoxes_data()
    {
        QTest::addColumn<bool>("catalogueHeld");
        QTest::newRow("saved") << false;
        QTest::newRow("catalogue refuses the row") << true;
    }

    void browseModeSavesTheBoxes()
    {
        QFETCH(bool, catalogueHeld);
        QVERIFY(open({ Old, Blank }));
        std::optional<CatalogueWriteLock> held;
        if (catalogueHeld)
            QVERIFY(held.emplace(catalogue()).isHeld());
        const CatalogueEntry corrected { "Стара", "А поправен", Old.Avtor };
        QCOMPARE(m_editing->saveBoxes(corrected),
            catalogueHeld ? CatalogueEditing::SaveResult::Refused : CatalogueEditing::SaveResult::Saved);
        QCOMPARE(readCatalogue(catalogue()).first(), catalogueHeld ? Old : corrected);
        if (catalogueHeld)
            QVERIFY2(m_store->lastError().contains(CatalogueHeld), qPrintable(m_store->lastError()));
    }

    // What a confirmed addition would do, in the order the user hears of it; the row being
    // corrected (stepped back to in add mode) keeps its own title without a question.
    void checksAnAdditionInOrder_data()
    {
        QTest::addColumn<CatalogueEntry>("boxes");
        QTest::addColumn<int>("row");
        QTest::addColumn<AdditionCheck>("check");
        QTest::newRow("new work") << CatalogueEntry { "Нова", Folk, "" } << 1 << AdditionCheck::Ready;
        QTest::newRow("no title") << CatalogueEntry { "", Folk, "" } << 1 << AdditionCheck::NoTitle;
        QTest::newRow("no title, no author") << CatalogueEntry {} << 1 << AdditionCheck::NoTitle;
        QTest::newRow("title with a separator")
            << CatalogueEntry { "../Извън", Folk, "" } << 1 << AdditionCheck::UnusableTitle;
        QTest::newRow("reserved device name")
            << CatalogueEntry { "CON", Folk, "" } << 1 << AdditionCheck::UnusableTitle;
        QTest::newRow("title too long in bytes")
            << CatalogueEntry { QString(130, QChar(0x0436)), Folk, "" } << 1 << AdditionCheck::TitleTooLong;
        QTest::newRow("title too long in characters")
            << CatalogueEntry { QString(201, 'a'), Folk, "" } << 1 << AdditionCheck::TitleTooLong;
        QTest::newRow("unusable title, no author")
            << CatalogueEntry { "..", "", "" } << 1 << AdditionCheck::UnusableTitle;
        QTest::newRow("no author") << CatalogueEntry { "Без автор", "", "" } << 1 << AdditionCheck::NoAuthor;
        QTest::newRow("another row's title")
            << CatalogueEntry { "Стара", "Б", "" } << 1 << AdditionCheck::ReplacesAnotherWorksFile;
        QTest::newRow("the corrected row's own title")
            << CatalogueEntry { "Стара", "Б", "" } << 0 << AdditionCheck::Ready;
        QTest::newRow("title differing in case")
            << CatalogueEntry { "стара", "Б", "" } << 1 << AdditionCheck::Ready;
    }

    void checksAnAdditionInOrder()
    {
        QFETCH(CatalogueEntry, boxes);
        QFETCH(int, row);
        QFETCH(AdditionCheck, check);
        QVERIFY(open({ Old, Blank }));
        m_editing->beginAddition();
        m_store->moveTo(row);
        QCOMPARE(m_editing->checkAddition(boxes), check);
        QCOMPARE(m_store->writeCount(), 0);
    }

    // The file and the row are both written, or the folder and the catalogue say exactly what
    // is left: an old file of that name is replaced only together with its row, a new file never
    // stays without one, and a refused addition stays in add mode.
    void confirmsAnAddition_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("inAddMode");
        QTest::addColumn<bool>("folderMissing");
        QTest::addColumn<bool>("catalogueHeld");
        QTest::addColumn<Added>("outcome");
        QTest::addColumn<bool>("oldFileReplaced");
        QTest::newRow("new work") << "Нова" << true << false << false << Added::Added << false;
        QTest::newRow("another row's file replaced")
            << "Стара" << true << false << false << Added::Added << true;
        QTest::newRow("browse mode") << "Нова" << false << false << false << Added::Refused << false;
        QTest::newRow("unusable title") << "../Стара" << true << false << false << Added::Refused << false;
        QTest::newRow("file cannot be written")
            << "Нова" << true << true << false << Added::FileNotWritten << false;
        QTest::newRow("catalogue refuses, new file")
            << "Нова" << true << false << true << Added::RowRefused << false;
        // The old file is already replaced when the row is refused; it still belongs to its row.
        QTest::newRow("catalogue refuses, another row's file")
            << "Стара" << true << false << true << Added::RowRefused << true;
    }

    void confirmsAnAddition()
    {
        QFETCH(QString, title);
        QFETCH(bool, inAddMode);
        QFETCH(bool, folderMissing);
        QFETCH(bool, catalogueHeld);
        QFETCH(Added, outcome);
        QFETCH(bool, oldFileReplaced);
        writeFile(filePath(Old.Name + ".txt"), OldText);
        const QString works = folderMissing ? filePath("missing") : m_folder->path();
        QVERIFY(open({ Old, Blank }, works));
        std::optional<CatalogueWriteLock> held;
        if (catalogueHeld)
            QVERIFY(held.emplace(catalogue()).isHeld());
        if (inAddMode)
            m_editing->beginAddition();
        else
            m_store->MoveLast();
        const QStringList filesBefore
            = QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const CatalogueEntry boxes { title, Folk, "2/Arial/14/0/16777215" };

        const auto result = m_editing->confirmAddition(boxes, Tale);
        QCOMPARE(result.outcome, outcome);
        const bool addModeLeft = outcome == Added::Added || !inAddMode;
        QCOMPARE(
            m_editing->mode(), addModeLeft ? CatalogueEditing::Mode::Browse : CatalogueEditing::Mode::Add);
        const QString workFile = QDir(works).filePath(title + ".txt");
        if (outcome != Added::Refused)
            QCOMPARE(result.path, workFile);
        QCOMPARE(result.fileError.has_value(), outcome == Added::FileNotWritten);
        if (result.fileError) {
            const QString message = result.fileError->message();
            QVERIFY2(message.contains(workFile) && message.contains("няма такъв файл или папка"),
                qPrintable(message));
        }
        if (outcome == Added::RowRefused)
            QVERIFY(m_store->lastError().contains(CatalogueHeld));

        const Rows stored = readCatalogue(catalogue());
        QCOMPARE(stored, outcome == Added::Added ? (Rows { Old, boxes }) : (Rows { Old, Blank }));
        QCOMPARE(fileBytes(Old.Name + ".txt") == OldText, !oldFileReplaced);
        const QStringList filesAfter
            = QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (outcome == Added::Added) {
            // The work's file is rich text that reads back as the reader's text.
            QVERIFY(fileBytes(title + ".txt").startsWith("{\\rtf"));
            const LoadedText written = loadTextFile(workFile);
            QVERIFY(!written.error);
            QCOMPARE(written.text, Tale);
        } else {
            QCOMPARE(filesAfter, filesBefore);
        }
    }

    // An addition never writes through a link or over anything but a regular file: it is refused,
    // and the catalogue, the folder's entry and whatever a link points to stay as they were.
    void refusesAnAdditionOverALinkOrSpecialFile_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file elsewhere") << "Sym"
                                                  << "link";
        QTest::newRow("link that points nowhere yet") << "Sym"
                                                      << "broken link";
        QTest::newRow("another row's file is a link") << Old.Name << "link";
        QTest::newRow("a folder") << "Sym"
                                  << "folder";
        QTest::newRow("a named pipe") << "Sym"
                                      << "pipe";
    }

    void refusesAnAdditionOverALinkOrSpecialFile()
    {
        QFETCH(QString, title);
        QFETCH(QString, kind);
        const QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString target = elsewhere.filePath("target.txt");
        const QString workFile = filePath(title + ".txt");
        if (kind == "link") {
            writeFile(target, OldText);
            QVERIFY(QFile::link(target, workFile));
        } else if (kind == "broken link") {
            QVERIFY(QFile::link(target, workFile));
        } else if (kind == "folder") {
            QVERIFY(QDir(m_folder->path()).mkdir(title + ".txt"));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(workFile).constData(), 0600), 0);
        }
        QVERIFY(open({ Old, Blank }));
        m_editing->beginAddition();
        const CatalogueEntry boxes { title, Folk, "" };
        QCOMPARE(m_editing->checkAddition(boxes), AdditionCheck::FileNotRegular);
        QCOMPARE(m_editing->confirmAddition(boxes, Tale).outcome, Added::Refused);
        QCOMPARE(m_editing->mode(), CatalogueEditing::Mode::Add);
        QCOMPARE(readCatalogue(catalogue()), (Rows { Old, Blank }));
        QCOMPARE(m_store->writeCount(), 0);
        if (kind.endsWith("link")) {
            QVERIFY(QFileInfo(workFile).isSymLink());
            QCOMPARE(QFileInfo(workFile).symLinkTarget(), target);
        }
        QFile pointedTo(target);
        if (kind == "link")
            QVERIFY(pointedTo.open(QIODevice::ReadOnly) && pointedTo.readAll() == OldText);
        else
            QVERIFY(!pointedTo.exists());
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
            kind == "link" ? 1 : 0);
    }

    // A work whose file is a link is deleted with the link; what the link points to stays whole.
    void deletesALinkNeverItsTarget()
    {
        const QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString target = elsewhere.filePath("target.txt");
        writeFile(target, OldText);
        QVERIFY(QFile::link(target, filePath(Old.Name + ".txt")));
        QVERIFY(open({ Old, Blank }));
        QCOMPARE(m_editing->deleteCurrentWork().outcome, Deleted::Deleted);
        QVERIFY(!QFileInfo(filePath(Old.Name + ".txt")).isSymLink());
        QVERIFY(!QFileInfo::exists(filePath(Old.Name + ".txt")));
        QFile pointedTo(target);
        QVERIFY(pointedTo.open(QIODevice::ReadOnly));
        QCOMPARE(pointedTo.readAll(), OldText);
        QCOMPARE(readCatalogue(catalogue()), (Rows { Blank }));
    }

    // A row goes first, alone; its file goes only with the last row naming it, and never when the
    // title names no safe file; each failure says what is left and why.
    void deletesTheCurrentWork_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("file"); // made in the folder before; empty for none
        QTest::addColumn<bool>("fileIsAFolder"); // cannot be removed as a file, even by the superuser
        QTest::addColumn<bool>("catalogueHeld");
        QTest::addColumn<Deleted>("outcome");
        QTest::addColumn<bool>("fileNamed"); // filePath() names the file
        QTest::addColumn<bool>("fileKept");
        const CatalogueEntry work { "Хитър Петър", Folk, "" };
        const QString file = work.Name + ".txt";
        QTest::newRow("last row naming the file")
            << Rows { work, Old, Blank } << file << false << false << Deleted::Deleted << true << false;
        QTest::newRow("title shared by another row")
            << Rows { work, { work.Name, "Друг", "" }, Blank } << file << false << false << Deleted::Deleted
            << false << true;
        QTest::newRow("file already missing")
            << Rows { work, Blank } << QString() << false << false << Deleted::Deleted << true << false;
        QTest::newRow("title outside the folder") << Rows { { "../secret", "A", "" }, Blank } << "secret.txt"
                                                  << false << false << Deleted::Deleted << false << true;
        QTest::newRow("catalogue refuses the row")
            << Rows { work, Blank } << file << false << true << Deleted::RowRefused << false << true;
        QTest::newRow("file cannot be removed")
            << Rows { work, Blank } << file << true << false << Deleted::FileNotRemoved << true << true;
        QTest::newRow("blank row") << Rows { Blank } << QString() << false << false
                                   << Deleted::NothingToDelete << false << false;
    }

    void deletesTheCurrentWork()
    {
        QFETCH(Rows, rows);
        QFETCH(QString, file);
        QFETCH(bool, fileIsAFolder);
        QFETCH(bool, catalogueHeld);
        QFETCH(Deleted, outcome);
        QFETCH(bool, fileNamed);
        QFETCH(bool, fileKept);
        // The works live in a folder of their own, so that a title can try to climb out of it.
        QVERIFY(QDir(m_folder->path()).mkpath("works"));
        const QString works = filePath("works");
        const QString fileOnDisk = file == "secret.txt" ? filePath(file) : QDir(works).filePath(file);
        if (fileIsAFolder)
            QVERIFY(QDir(works).mkpath(file + "/inside"));
        else if (!file.isEmpty())
            writeFile(fileOnDisk, OldText);
        QVERIFY(open(rows, works));
        std::optional<CatalogueWriteLock> held;
        if (catalogueHeld)
            QVERIFY(held.emplace(catalogue()).isHeld());

        QCOMPARE(m_editing->workToDelete(),
            rows.first().isBlank() ? std::nullopt : std::optional(rows.first().Name));
        const auto result = m_editing->deleteCurrentWork();
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.filePath.has_value(), fileNamed);
        if (fileNamed)
            QCOMPARE(*result.filePath, QDir(works).filePath(rows.first().Name + ".txt"));
        if (!file.isEmpty())
            QCOMPARE(QFileInfo::exists(fileOnDisk), fileKept);
        const bool rowGone = outcome == Deleted::Deleted || outcome == Deleted::FileNotRemoved;
        QCOMPARE(readCatalogue(catalogue()), rowGone ? rows.mid(1) : rows);
        if (outcome == Deleted::RowRefused)
            QVERIFY2(result.reason.contains(CatalogueHeld), qPrintable(result.reason));
        if (outcome == Deleted::FileNotRemoved)
            QCOMPARE(result.reason, QStringLiteral("това е папка"));
        if (outcome != Deleted::NothingToDelete)
            QCOMPARE(result.title, rows.first().Name);
    }

    void additionOnAFullDisk_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("fileDoesNotFit"); // else the row does not fit
        QTest::addColumn<Added>("outcome");
        QTest::newRow("new work's file") << "Нова" << true << Added::FileNotWritten;
        QTest::newRow("replacing another row's file") << "Стара" << true << Added::FileNotWritten;
        QTest::newRow("new work's row") << "Нова" << false << Added::RowRefused;
    }

    // A real full disk (a file-size limit): the file that does not fit leaves no piece of itself
    // and the old file whole; a row that does not fit is not stored and takes its new file back.
    // Either way the system's reason is told.
    void additionOnAFullDisk()
    {
        QFETCH(QString, title);
        QFETCH(bool, fileDoesNotFit);
        QFETCH(Added, outcome);
        writeFile(filePath(Old.Name + ".txt"), OldText);
        QVERIFY(open({ Old, Blank }));
        m_editing->beginAddition();
        const qint64 catalogueSize = QFileInfo(catalogue()).size();
        const QStringList filesBefore = QDir(m_folder->path()).entryList(QDir::Files);
        // A long text does not fit past the catalogue's size; a long reading state needs new pages.
        const QString text = fileDoesNotFit ? Tale.repeated(4000) : Tale;
        const CatalogueEntry boxes { title, Folk, fileDoesNotFit ? "2/Arial/14/0/0" : QString(9000, 'x') };
        CatalogueEditing::AdditionResult result;
        {
            FileSizeLimit full(catalogueSize);
            QVERIFY(full.isSet());
            result = m_editing->confirmAddition(boxes, text);
        }
        QCOMPARE(result.outcome, outcome);
        if (fileDoesNotFit) {
            QVERIFY(result.fileError);
            const QString message = result.fileError->message();
            QVERIFY2(message.contains(QStringLiteral("не може да бъде записан"))
                    && message.contains(qt_error_string(EFBIG)),
                qPrintable(message));
        } else {
            QVERIFY2(m_store->lastError().contains(qt_error_string(EFBIG)), qPrintable(m_store->lastError()));
        }
        QCOMPARE(m_editing->mode(), CatalogueEditing::Mode::Add);
        QCOMPARE(readCatalogue(catalogue()), (Rows { Old, Blank }));
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), filesBefore);
        QCOMPARE(fileBytes(Old.Name + ".txt"), OldText);
        // With room again the same addition goes through.
        QCOMPARE(m_editing->confirmAddition(boxes, text).outcome, Added::Added);
        // As the file holds it: a reading state this long is read back shortened.
        const QList<StoredField> added { { boxes.Name.toUtf8(), "text" }, { boxes.Number.toUtf8(), "text" },
            { boxes.Avtor.toUtf8(), "text" } };
        QCOMPARE(storedFields(catalogue(), 1), added);
    }

    // A catalogue marked read-only opens for reading; adding, deleting and a reading state are
    // each refused with the reason, and neither the catalogue nor a work's file is touched.
    void readOnlyCatalogueTakesNoChange()
    {
        writeFile(filePath(Old.Name + ".txt"), OldText);
        QVERIFY(writeCatalogue(catalogue(), { Old, Blank }));
        QVERIFY(QFile::setPermissions(catalogue(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray catalogueBytes = fileBytes("BAZA.mdb");
        auto opened = CatalogueStore::open(catalogue());
        QVERIFY2(opened.store, qPrintable(opened.error ? opened.error->message() : QString()));
        m_store = std::move(opened.store);
        QVERIFY(m_store->isReadOnly());
        QCOMPARE(m_store->rowCount(), 2);
        QCOMPARE(m_store->row(0), Old);
        m_editing = std::make_unique<CatalogueEditing>(*m_store, m_folder->path());
        const QStringList filesBefore = QDir(m_folder->path()).entryList(QDir::Files);

        m_editing->beginAddition();
        for (const QString &title : { QStringLiteral("Нова"), Old.Name }) {
            const auto added = m_editing->confirmAddition({ title, Folk, "2/Arial/14/0/0" }, Tale);
            QCOMPARE(added.outcome, Added::RowRefused);
        }
        m_editing->cancelAddition();
        m_store->MoveFirst();
        const auto deleted = m_editing->deleteCurrentWork();
        QCOMPARE(deleted.outcome, Deleted::RowRefused);
        QVERIFY2(deleted.reason.contains(QStringLiteral("само за четене")), qPrintable(deleted.reason));
        m_store->MoveFirst();
        m_store->Edit();
        m_store->setField(CatalogueField::Avtor, "9/Arial/14/0/0");
        QVERIFY(!m_store->Update());
        QVERIFY2(m_store->lastError().contains(QStringLiteral("само за четене")),
            qPrintable(m_store->lastError()));
        QCOMPARE(m_store->writeCount(), 0);

        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), filesBefore);
        QCOMPARE(fileBytes(Old.Name + ".txt"), OldText);
        QCOMPARE(fileBytes("BAZA.mdb"), catalogueBytes);
        QCOMPARE(m_store->row(0), Old);
    }
};

QTEST_GUILESS_MAIN(TestCatalogueEditing)
#include "tst_catalogue_editing.moc"
