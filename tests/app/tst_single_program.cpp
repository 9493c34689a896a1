#include "app/single_program.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>

// One running program per program folder, as two starts on one folder meet each other.
class TestSingleProgram : public QObject {
    Q_OBJECT

    QTemporaryDir m_temp; // the lock and channel of these tests, out of the real temporary folder
    std::unique_ptr<QTemporaryDir> m_folder;

    static constexpr SingleProgram::Waits Short { 300, 300 };

    // A second start, on a thread of its own as in a process of its own: the running program
    // answers from this thread's event loop meanwhile.
    static SingleProgram::Claim startElsewhere(const QString &folder, SingleProgram::Waits waits)
    {
        std::atomic<int> result { -1 };
        QThread *thread = QThread::create([&] {
            SingleProgram second(folder);
            result = int(second.claim(waits));
        });
        thread->start();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 10000); }();
        thread->wait();
        delete thread;
        return SingleProgram::Claim(result.load());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_temp.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    }

    void init() { m_folder = std::make_unique<QTemporaryDir>(); }

    void secondStartBringsTheFirstForward()
    {
        SingleProgram first(m_folder->path());
        QCOMPARE(first.claim(Short), SingleProgram::Claim::Claimed);
        QSignalSpy asked(&first, &SingleProgram::frontRequested);
        QCOMPARE(startElsewhere(m_folder->path(), { 3000, 300 }), SingleProgram::Claim::Forwarded);
        QCOMPARE(asked.count(), 1);
        // The same folder by another path is the same folder.
        QCOMPARE(startElsewhere(m_folder->path() + QStringLiteral("/./"), { 3000, 300 }),
            SingleProgram::Claim::Forwarded);
        QCOMPARE(asked.count(), 2);
    }

    void programThatDoesNotAnswerKeepsTheFolder()
    {
        SingleProgram first(m_folder->path());
        QCOMPARE(first.claim(Short), SingleProgram::Claim::Claimed);
        // No event loop runs here: the first program cannot answer, and it still holds the folder.
        SingleProgram second(m_folder->path());
        QCOMPARE(second.claim(Short), SingleProgram::Claim::Unanswered);
    }

    void releasedFolderIsClaimedAgain()
    {
        auto first = std::make_unique<SingleProgram>(m_folder->path());
        QCOMPARE(first->claim(Short), SingleProgram::Claim::Claimed);
        first->release();
        SingleProgram next(m_folder->path());
        QCOMPARE(next.claim(Short), SingleProgram::Claim::Claimed);
        // Its channel is the next program's now.
        QSignalSpy asked(&next, &SingleProgram::frontRequested);
        QCOMPARE(startElsewhere(m_folder->path(), { 3000, 300 }), SingleProgram::Claim::Forwarded);
        QCOMPARE(asked.count(), 1);
    }

    void endingProgramIsWaitedFor()
    {
        // A program that has stopped handling events on its way out still holds the folder for
        // a moment: the next start gets no answer and waits for it, then takes the folder.
        std::atomic<bool> claimed { false };
        QThread *ending = QThread::create([&, folder = m_folder->path()] {
            SingleProgram first(folder);
            claimed = first.claim(Short) == SingleProgram::Claim::Claimed;
            QThread::msleep(700); // busy ending, no event loop
        });
        ending->start();
        QTRY_VERIFY(claimed);
        QCOMPARE(startElsewhere(m_folder->path(), { 200, 5000 }), SingleProgram::Claim::Claimed);
        ending->wait();
        delete ending;
    }

    void otherFoldersRunSideBySide()
    {
        QTemporaryDir otherFolder;
        SingleProgram first(m_folder->path());
        SingleProgram other(otherFolder.path());
        QCOMPARE(first.claim(Short), SingleProgram::Claim::Claimed);
        QCOMPARE(other.claim(Short), SingleProgram::Claim::Claimed);
    }
};

QTEST_GUILESS_MAIN(TestSingleProgram)
#include "tst_single_program.moc"
