/*
 * Plays program starts on an installed tree built in a temporary folder. Test cases lay out
 * programs, demo and user files with write() and installDemo(), then let programfolder::choose()
 * pick the folder and programfolder::prepare() fill it, and compare the folders' contents
 * afterwards. An empty string from prepare() means success; otherwise it is the message for the
 * user. Together the cases pin the role of the catalogue BAZA.mdb: once it is in the user's
 * folder, nothing more is copied there.
 */
#include "app/program_folder_setup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Which folder the program reads and writes, and how an installed program's first start fills
// its per-user folder without ever overwriting what the user has there.
class TestProgramFolderSetup : public QObject {
    Q_OBJECT

    // An installed tree under a temporary prefix: <prefix>/lib/velarion holds the programs,
    // <prefix>/share/velarion/demo the demo, and <root>/data stands for the user's data home.
    std::unique_ptr<QTemporaryDir> m_root;

    // Paths are built from the current m_root, so they hold only within one test row: init()
    // replaces the folder before the next.
    QString root(const QString &relative) const { return QDir(m_root->path()).filePath(relative); }
    QString executables() const { return root("usr/lib/velarion"); }
    QString demo() const { return root("usr/share/velarion/demo"); }
    QString dataHome() const { return root("data"); }
    QString userFolder() const { return root("data/velarion"); }

    // Makes the parent folders too, so a path can also serve to put a folder where a file is
    // expected. A failed check in here marks the test as failed but returns only from this helper;
    // the caller goes on.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        // A marker rather than empty bytes, so that a file that can't be opened does not compare
        // equal to an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Every file of a folder with its bytes, to compare folders whole.
    static QMap<QString, QByteArray> contents(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        // Hidden files are listed so that a leftover of copying can't go unnoticed. Subfolders are
        // not entered.
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            files.insert(name, read(QDir(folder).filePath(name)));
        return files;
    }

    // A second call plays an upgrade: it overwrites the catalogue and the named works, and leaves
    // works of the earlier call in place.
    void installDemo(const QByteArray &catalogue, const QStringList &works)
    {
        write(QDir(executables()).filePath("VELARION"), "program");
        write(QDir(demo()).filePath("BAZA.mdb"), catalogue);
        for (const QString &work : works)
            write(QDir(demo()).filePath(work + ".txt"), "text of " + work.toUtf8());
    }

    // Runs the two steps of a start in their order and returns the message of prepare(). Nothing
    // is remembered between calls, so calling it again in one test plays a later start.
    QString firstStart() const
    {
        return programfolder::prepare(programfolder::choose(executables(), dataHome()));
    }

private slots:
    // Qt Test calls this before each test row. Replacing the pointer deletes the previous tree, so
    // no row sees files of another.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
    }

    void dataHomeFollowsTheEnvironment_data()
    {
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << "/srv/data"
                             << "/srv/data";
        QTest::newRow("set with a trailing slash") << "/srv/data/"
                                                   << "/srv/data";
        QTest::newRow("unset") << ""
                               << "/home/reader/.local/share";
        QTest::newRow("relative, which the standard says to ignore") << "data"
                                                                     << "/home/reader/.local/share";
    }

    void dataHomeFollowsTheEnvironment()
    {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, expected);
        QCOMPARE(programfolder::dataHome(xdgDataHome, "/home/reader"), expected);
    }

    void chooseFolder_data()
    {
        QTest::addColumn<bool>("catalogueBesideProgram");
        QTest::addColumn<bool>("demoCatalogue");
        QTest::addColumn<bool>("demoFolderOnly");
        QTest::addColumn<bool>("perUser");
        QTest::newRow("portable copy") << true << false << false << false;
        // With a catalogue in both places the one beside the program wins, and the demo is not
        // used.
        QTest::newRow("portable copy inside an installed tree") << true << true << false << false;
        QTest::newRow("installed") << false << true << false << true;
        // A demo counts by its catalogue: texts alone don't make the program an installed one.
        QTest::newRow("demo folder without its catalogue") << false << false << true << false;
        QTest::newRow("nothing: the catalogue is reported missing") << false << false << false << false;
    }

    void chooseFolder()
    {
        QFETCH(bool, catalogueBesideProgram);
        QFETCH(bool, demoCatalogue);
        QFETCH(bool, demoFolderOnly);
        QFETCH(bool, perUser);
        // In the rows without a catalogue beside the program and without a demo catalogue, nothing
        // else would create this folder.
        QVERIFY(QDir().mkpath(executables()));
        if (catalogueBesideProgram)
            write(QDir(executables()).filePath("BAZA.mdb"), "portable");
        if (demoCatalogue)
            installDemo("demo", { "Приказка" });
        if (demoFolderOnly)
            write(QDir(demo()).filePath("Приказка.txt"), "text");

        const programfolder::Choice choice = programfolder::choose(executables(), dataHome());
        QCOMPARE(choice.folder, perUser ? userFolder() : executables());
        // An empty demo path is how a choice says that there is nothing to copy.
        QCOMPARE(choice.demo, perUser ? QDir::cleanPath(demo()) : QString());
        // Only an installed program's folder is filled; the others are left as they are.
        QCOMPARE(programfolder::prepare(choice), QString());
        // Checked after prepare(), so it also shows that a portable copy leaves no folder in the
        // data home.
        QCOMPARE(QFileInfo::exists(userFolder()), perUser);
    }

    void firstStartCopiesTheDemo()
    {
        installDemo("demo catalogue", { "Приказка", "Змей и тримата братя" });

        QCOMPARE(firstStart(), QString());
        QCOMPARE(contents(userFolder()), contents(demo()));
        // A catalogue left beside the programs would make the next start choose that folder, as
        // for a portable copy.
        QVERIFY(!QFileInfo::exists(QDir(executables()).filePath("BAZA.mdb")));
    }

    void laterStartsKeepTheUsersFolder_data()
    {
        QTest::addColumn<bool>("upgraded");
        QTest::newRow("second start") << false;
        QTest::newRow("start after an upgrade with a changed demo") << true;
    }

    void laterStartsKeepTheUsersFolder()
    {
        QFETCH(bool, upgraded);
        installDemo("demo catalogue", { "Приказка", "Змей и тримата братя" });
        QCOMPARE(firstStart(), QString());
        // The user changes the catalogue, adds a work, changes one and deletes another.
        const QDir user(userFolder());
        write(user.filePath("BAZA.mdb"), "the user's catalogue");
        write(user.filePath("Моя книга.txt"), "added by the user");
        write(user.filePath("Приказка.txt"), "changed by the user");
        // The deleted work is the telling case: copying whatever is missing would bring it back at
        // the next start.
        QVERIFY(QFile::remove(user.filePath("Змей и тримата братя.txt")));
        // Taken after the user's changes, so the later comparison catches a restored, an added and
        // an overwritten file alike.
        const auto before = contents(userFolder());
        if (upgraded)
            installDemo("new demo catalogue", { "Приказка", "Змей и тримата братя", "Нова приказка" });

        QCOMPARE(firstStart(), QString());
        QCOMPARE(contents(userFolder()), before);
    }

    void startKilledWhileCopyingIsCompletedNextTime()
    {
        installDemo("demo catalogue", { "Приказка", "Змей и тримата братя" });
        // The killed start had copied one work, and part of the catalogue under its temporary name.
        const QDir user(userFolder());
        write(user.filePath("Приказка.txt"), "text of Приказка");
        // The first 8 bytes of "demo catalogue". Under this name the torn copy doesn't count as
        // the catalogue, so the next start still sees unfinished work.
        write(user.filePath("BAZA.mdb.part"), "demo cat");
        // The work already there is left out and the catalogue comes last. That order matters: if
        // it came earlier, a start killed after it would look complete and the remaining works
        // would never be copied.
        QCOMPARE(programfolder::filesToCopy(demo(), userFolder()),
            QStringList({ "Змей и тримата братя.txt", "BAZA.mdb" }));

        QCOMPARE(firstStart(), QString());
        // Equal contents also mean that the .part file is gone, since contents() would list it.
        QCOMPARE(contents(userFolder()), contents(demo()));
    }

    void folderThatCannotBeMadeIsReported()
    {
        installDemo("demo catalogue", { "Приказка" });
        // A regular file where the data home should be: no permission bits involved, so this
        // fails for root too.
        write(dataHome(), "not a folder");

        const QString message = firstStart();
        // The message has to name the folder that could not be made, not just the data home above
        // it.
        QVERIFY2(message.contains(userFolder()), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("не може да бъде създадена")), qPrintable(message));
        QVERIFY(!QFileInfo(userFolder()).exists());
    }

    void uncopyableDemoIsReported()
    {
        installDemo("demo catalogue", { "Приказка" });
        // A folder in the way of the catalogue's temporary copy makes the copy fail, for root too.
        write(QDir(userFolder()).filePath("BAZA.mdb.part/in the way"), "");

        const QString message = firstStart();
        // Here the message names the source file in the demo, not its copy.
        QVERIFY2(message.contains(QDir(demo()).filePath("BAZA.mdb")), qPrintable(message));
        // With no catalogue in the user's folder, a later start tries the copy again once the
        // obstacle is gone.
        QVERIFY(!QFileInfo::exists(QDir(userFolder()).filePath("BAZA.mdb")));
    }
};

QTEST_GUILESS_MAIN(TestProgramFolderSetup)
#include "tst_program_folder_setup.moc"
