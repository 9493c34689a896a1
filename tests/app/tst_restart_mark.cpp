#include "app/restart_mark.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// The mark that keeps a restarted program from restarting again: where it lives, how long it
// counts, and that it is used up.
class TestRestartMark : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_marks;
    std::unique_ptr<QTemporaryDir> m_program;
    const QDateTime m_restart = QDateTime(QDate(2026, 3, 1), QTime(12, 0));

    QString marks() const { return m_marks->path(); }
    QString program() const { return m_program->path(); }

    void writeMark(const QByteArray &content) const
    {
        QFile file(restartmark::markPath(marks(), program()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    // A mark as another user, or a link, leaves it: the kinds of mark that are never used.
    void plantMark(const QString &what) const
    {
        const QString path = restartmark::markPath(marks(), program());
        if (what == "link") {
            QVERIFY(QFile::link(QDir(program()).filePath("target"), path));
            return;
        }
        writeMark(QByteArray::number(m_restart.toMSecsSinceEpoch()));
        if (what == "writable by others")
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther));
        if (what == "another user's") {
            if (geteuid() != 0)
                QSKIP("making a file of another user needs root");
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        }
    }

private slots:
    void init()
    {
        m_marks = std::make_unique<QTemporaryDir>();
        m_program = std::make_unique<QTemporaryDir>();
        QVERIFY(m_marks->isValid());
        QVERIFY(m_program->isValid());
    }

    void markLivesInTheGivenFolderOnly()
    {
        QCOMPARE(restartmark::record(marks(), program(), m_restart), QString());
        QCOMPARE(QDir(marks()).entryList(QDir::Files).size(), 1);
        QVERIFY(QDir(program()).entryList(QDir::Files).isEmpty());
        QCOMPARE(QFileInfo(restartmark::markPath(marks(), program())).absolutePath(),
            QFileInfo(marks()).absoluteFilePath());
    }

    void recentRestartCountsOnce_data()
    {
        QTest::addColumn<qint64>("msLater");
        QTest::addColumn<bool>("recent");
        QTest::newRow("at once") << qint64(0) << true;
        QTest::newRow("just within the minute") << qint64(restartmark::WindowSeconds) * 1000 - 1 << true;
        QTest::newRow("a minute later") << qint64(restartmark::WindowSeconds) * 1000 << false;
        QTest::newRow("an hour later") << qint64(3600) * 1000 << false;
        QTest::newRow("before the restart (clock put back)") << qint64(-1000) << false;
    }

    void recentRestartCountsOnce()
    {
        QFETCH(qint64, msLater);
        QFETCH(bool, recent);
        QCOMPARE(restartmark::record(marks(), program(), m_restart), QString());
        QCOMPARE(restartmark::takeRecent(marks(), program(), m_restart.addMSecs(msLater)).recent, recent);
        // Used or stale, the mark is gone: the next start is a normal one.
        QVERIFY(!QFile::exists(restartmark::markPath(marks(), program())));
        QVERIFY(!restartmark::takeRecent(marks(), program(), m_restart).recent);
    }

    void noOrDamagedMarkIsNoRestart_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no mark at all
        QTest::newRow("no mark") << QByteArray();
        QTest::newRow("empty mark") << QByteArray("");
        QTest::newRow("not a number") << QByteArray("gestern");
    }

    void noOrDamagedMarkIsNoRestart()
    {
        QFETCH(QByteArray, content);
        if (!content.isNull())
            writeMark(content);
        QVERIFY(!restartmark::takeRecent(marks(), program(), m_restart).recent);
        QVERIFY(!QFile::exists(restartmark::markPath(marks(), program())));
    }

    void markBelongsToItsProgramFolder()
    {
        const QTemporaryDir other;
        QCOMPARE(restartmark::record(marks(), program(), m_restart), QString());
        QVERIFY(!restartmark::takeRecent(marks(), other.path(), m_restart).recent);
        // The same folder by another spelling of its path is the same program.
        const QString sameFolder = program() + QStringLiteral("/../") + QDir(program()).dirName() + '/';
        QVERIFY(restartmark::takeRecent(marks(), sameFolder, m_restart).recent);
    }

    void markThatIsNotTheUsersOwnIsRefused_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("another user's") << "another user's";
        QTest::newRow("writable by others") << "writable by others";
        QTest::newRow("a link") << "link";
    }

    void markThatIsNotTheUsersOwnIsRefused()
    {
        QFETCH(QString, what);
        plantMark(what);
        const QString path = restartmark::markPath(marks(), program());
        // Neither read as a restart nor replaced by one: both are told, and nothing is changed.
        const restartmark::Taken taken = restartmark::takeRecent(marks(), program(), m_restart);
        QVERIFY(!taken.recent);
        QVERIFY(taken.refusal.contains(path));
        QVERIFY(restartmark::record(marks(), program(), m_restart).contains(path));
        QVERIFY(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
        QVERIFY(!QFile::exists(QDir(program()).filePath("target")));
    }

    void markThatCannotBeWrittenIsTold()
    {
        // A folder the mark cannot be made in (read-only for a user; a file in its place for root too).
        const QString blocked = QDir(marks()).filePath("not a folder");
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString failure = restartmark::record(blocked, program(), m_restart);
        QVERIFY(failure.startsWith(QStringLiteral("Белегът за рестартиране")));
        QVERIFY(failure.contains(QStringLiteral("част от пътя не е папка")));
    }
};

QTEST_GUILESS_MAIN(TestRestartMark)
#include "tst_restart_mark.moc"
