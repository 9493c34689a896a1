#include "app/single_program.h"

#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// One running program per program folder, as two starts on one folder meet each other.
class TestSingleProgram : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QTemporaryDir> m_runtime; // the user's runtime folder, 0700 as made

    static constexpr SingleProgram::Waits Short { 300, 300 };

    QString folder() const { return m_folder->path(); }
    QString runtime() const { return m_runtime->path(); }
    QString channel() const { return SingleProgram::channelPath(folder(), runtime()); }
    QString elsewhere() const { return m_folder->filePath("elsewhere"); }

    // A second start, on a thread of its own as in a process of its own: the running program
    // answers from this thread's event loop meanwhile.
    static SingleProgram::Claim startElsewhere(
        const QString &folder, const QString &runtime, SingleProgram::Waits waits)
    {
        std::atomic<int> result { -1 };
        QThread *thread = QThread::create([&] {
            SingleProgram second(folder, runtime);
            result = int(second.claim(waits));
        });
        thread->start();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 10000); }();
        thread->wait();
        delete thread;
        return SingleProgram::Claim(result.load());
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_runtime = std::make_unique<QTemporaryDir>();
        QFile catalogue(QDir(folder()).filePath("BAZA.mdb"));
        QVERIFY(catalogue.open(QIODevice::WriteOnly));
        catalogue.write("catalogue");
    }

    void secondStartBringsTheFirstForward()
    {
        SingleProgram first(folder(), runtime());
        QCOMPARE(first.claim(Short), SingleProgram::Claim::Claimed);
        QSignalSpy asked(&first, &SingleProgram::frontRequested);
        QCOMPARE(startElsewhere(folder(), runtime(), { 3000, 300 }), SingleProgram::Claim::Forwarded);
        QCOMPARE(asked.count(), 1);
        // The same folder by another path is the same folder.
        QCOMPARE(startElsewhere(folder() + QStringLiteral("/./"), runtime(), { 3000, 300 }),
            SingleProgram::Claim::Forwarded);
        QCOMPARE(asked.count(), 2);
    }

    void anotherRuntimeFolderDoesNotSplitTheFolder()
    {
        // Another TMPDIR or XDG_RUNTIME_DIR cannot reach the running program's channel, but the
        // folder's lock is the folder's own: the start is not let in.
        SingleProgram first(folder(), runtime());
        QCOMPARE(first.claim(Short), SingleProgram::Claim::Claimed);
        QTemporaryDir otherRuntime;
        QCOMPARE(startElsewhere(folder(), otherRuntime.path(), Short), SingleProgram::Claim::Unanswered);
    }

    void catalogueWrittenAndClosedBesideTheLockKeepsTheFolder()
    {
        // The running program opens, writes and closes its catalogue with the database's own
        // locks on the same file; none of that may give the folder up.
        const QByteArray path = QFile::encodeName(QDir(folder()).filePath("BAZA.mdb"));
        QVERIFY(QFile::remove(QString::fromLocal8Bit(path)));
        const auto write = [&path](const char *sql) {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(path.constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_close(db), SQLITE_OK);
        };
        write("CREATE TABLE Phones(Name, Number, Avtor)");
        SingleProgram first(folder(), runtime());
        QCOMPARE(first.claim(Short), SingleProgram::Claim::Claimed);
        write("INSERT INTO Phones VALUES('Под игото', 'Иван Вазов', '')");
        SingleProgram second(folder(), runtime());
        QCOMPARE(second.claim(Short), SingleProgram::Claim::Unanswered);
    }

    void programThatDoesNotAnswerKeepsTheFolder()
    {
        SingleProgram first(folder(), runtime());
        QCOMPARE(first.claim(Short), SingleProgram::Claim::Claimed);
        // No event loop runs here: the first program cannot answer, and it still holds the folder.
        SingleProgram second(folder(), runtime());
        QCOMPARE(second.claim(Short), SingleProgram::Claim::Unanswered);
    }

    void releasedFolderIsClaimedAgainAndLeavesNothing()
    {
        auto first = std::make_unique<SingleProgram>(folder(), runtime());
        QCOMPARE(first->claim(Short), SingleProgram::Claim::Claimed);
        QVERIFY(QFileInfo::exists(channel()));
        first->release();
        QVERIFY(!QFileInfo::exists(channel()));
        QCOMPARE(QDir(runtime()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), {});
        SingleProgram next(folder(), runtime());
        QCOMPARE(next.claim(Short), SingleProgram::Claim::Claimed);
        // Its channel is the next program's now.
        QSignalSpy asked(&next, &SingleProgram::frontRequested);
        QCOMPARE(startElsewhere(folder(), runtime(), { 3000, 300 }), SingleProgram::Claim::Forwarded);
        QCOMPARE(asked.count(), 1);
    }

    void channelOfACrashedProgramIsReplaced()
    {
        // A program that crashed left its channel's file, with no one listening; the system
        // dropped its lock.
        const int leftover = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(leftover >= 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(channel()).constData(), sizeof address.sun_path);
        QCOMPARE(::bind(leftover, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(leftover);
        QVERIFY(::chmod(address.sun_path, 0700) == 0);
        SingleProgram next(folder(), runtime());
        QCOMPARE(next.claim(Short), SingleProgram::Claim::Claimed);
        QSignalSpy asked(&next, &SingleProgram::frontRequested);
        QCOMPARE(startElsewhere(folder(), runtime(), { 3000, 300 }), SingleProgram::Claim::Forwarded);
        QCOMPARE(asked.count(), 1);
    }

    void channelThatIsNotTheUsersOwnIsRefused_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a plain file") << "file";
        QTest::newRow("a link") << "link";
        QTest::newRow("a socket of another user") << "foreign";
    }

    void channelThatIsNotTheUsersOwnIsRefused()
    {
        QFETCH(QString, what);
        if (what == "file") {
            QFile file(channel());
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (what == "link") {
            // Another user's link, played by a link to a file of the test's own.
            QFile victim(elsewhere());
            QVERIFY(victim.open(QIODevice::WriteOnly));
            QCOMPARE(victim.write("kept"), 4);
            QVERIFY(QFile::link(elsewhere(), channel()));
        } else {
            if (geteuid() != 0)
                QSKIP("making a file of another user needs root");
            QLocalServer other;
            QVERIFY(other.listen(channel()));
            QCOMPARE(::chown(QFile::encodeName(channel()).constData(), 65534, 65534), 0);
            SingleProgram second(folder(), runtime());
            QCOMPARE(second.claim(Short), SingleProgram::Claim::Refused);
            QVERIFY(second.refusal().contains(channel()));
            return;
        }
        SingleProgram first(folder(), runtime());
        QCOMPARE(first.claim(Short), SingleProgram::Claim::Refused);
        QVERIFY(first.refusal().contains(channel()));
        QVERIFY(first.refusal().startsWith(QStringLiteral("Веларион не използва файла")));
        if (what == "link") {
            QFile victim(elsewhere());
            QVERIFY(victim.open(QIODevice::ReadOnly));
            QCOMPARE(victim.readAll(), QByteArray("kept"));
        }
        // Refused, it holds nothing: the folder is free for a start that can use its channel.
        QVERIFY(QFile::remove(channel()));
        SingleProgram next(folder(), runtime());
        QCOMPARE(next.claim(Short), SingleProgram::Claim::Claimed);
    }

    void endingProgramIsWaitedFor()
    {
        // A program that has stopped handling events on its way out still holds the folder for
        // a moment: the next start gets no answer and waits for it, then takes the folder.
        std::atomic<bool> claimed { false };
        QThread *ending = QThread::create([&, folder = folder(), runtime = runtime()] {
            SingleProgram first(folder, runtime);
            claimed = first.claim(Short) == SingleProgram::Claim::Claimed;
            QThread::msleep(700); // busy ending, no event loop
        });
        ending->start();
        QTRY_VERIFY(claimed);
        QCOMPARE(startElsewhere(folder(), runtime(), { 200, 5000 }), SingleProgram::Claim::Claimed);
        ending->wait();
        delete ending;
    }

    void otherFoldersRunSideBySide()
    {
        QTemporaryDir otherFolder;
        QFile catalogue(QDir(otherFolder.path()).filePath("BAZA.mdb"));
        QVERIFY(catalogue.open(QIODevice::WriteOnly));
        SingleProgram first(folder(), runtime());
        SingleProgram other(otherFolder.path(), runtime());
        QCOMPARE(first.claim(Short), SingleProgram::Claim::Claimed);
        QCOMPARE(other.claim(Short), SingleProgram::Claim::Claimed);
    }
};

QTEST_GUILESS_MAIN(TestSingleProgram)
#include "tst_single_program.moc"
