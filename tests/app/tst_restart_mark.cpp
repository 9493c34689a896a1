#include "app/restart_mark.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

Q_DECLARE_METATYPE(BootMoment)

// The mark that keeps a restarted program from restarting again: where it lives, how long it
// counts, and that it is used up.
class TestRestartMark : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_marks;
    std::unique_ptr<QTemporaryDir> m_program;
    // The boot clock an hour into a boot.
    const BootMoment m_restart { "5d0c2a9e-7b41-4f3a-9c55-2e8f1d6b3a70", qint64(3600) * 1000 };

    BootMoment later(qint64 ms) const { return { m_restart.bootId, m_restart.sinceBootMs + ms }; }

    const QByteArray VictimBytes = "a file the link points to";

    QString marks() const { return m_marks->path(); }
    QString target() const { return QDir(program()).filePath("target"); }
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
        // Another user's link, played by a link to a file of the test's own, which must stay as it is.
        if (what == "link") {
            QFile victim(target());
            QVERIFY(victim.open(QIODevice::WriteOnly));
            QCOMPARE(victim.write(VictimBytes), VictimBytes.size());
            QVERIFY(QFile::link(target(), path));
            return;
        }
        if (what == "link to nowhere") {
            QVERIFY(QFile::link(target(), path));
            return;
        }
        writeMark(QByteArray::number(m_restart.sinceBootMs) + ' ' + m_restart.bootId);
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

    // Only time on the boot clock counts: the wall clock set back or forward while the relauncher
    // waits changes nothing of it, and a real minute still ends the window.
    void recentRestartCountsOnce_data()
    {
        QTest::addColumn<BootMoment>("takenAt");
        QTest::addColumn<bool>("recent");
        const qint64 window = qint64(restartmark::WindowSeconds) * 1000;
        QTest::newRow("at once") << later(0) << true;
        // Whatever the wall clock did meanwhile (set back an hour, or on by two minutes).
        QTest::newRow("the relauncher's wait") << later(3000) << true;
        QTest::newRow("just within the minute") << later(window - 1) << true;
        QTest::newRow("a minute later") << later(window) << false;
        QTest::newRow("an hour later") << later(3600 * 1000) << false;
        QTest::newRow("after a reboot, just as far into it")
            << BootMoment { "9e41d7c2-1a5b-4c8e-b3f0-6d2a8c7e5b19", m_restart.sinceBootMs } << false;
        QTest::newRow("after a reboot, early in it")
            << BootMoment { "9e41d7c2-1a5b-4c8e-b3f0-6d2a8c7e5b19", 3000 } << false;
    }

    void recentRestartCountsOnce()
    {
        QFETCH(BootMoment, takenAt);
        QFETCH(bool, recent);
        QCOMPARE(restartmark::record(marks(), program(), m_restart), QString());
        QCOMPARE(restartmark::takeRecent(marks(), program(), takenAt).recent, recent);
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
        QTest::newRow("a link to a file") << "link";
        QTest::newRow("a link to nowhere") << "link to nowhere";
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
        // Nothing was written, made or removed where a link points.
        QFile victim(target());
        if (what == "link") {
            QVERIFY(victim.open(QIODevice::ReadOnly));
            QCOMPARE(victim.readAll(), VictimBytes);
        } else {
            QVERIFY(!victim.exists());
        }
    }

    // The real clock is the one counted from the boot (as the kernel's uptime is), with this boot's id.
    void realClockIsTheBootClock()
    {
        QFile uptime("/proc/uptime");
        QFile bootId("/proc/sys/kernel/random/boot_id");
        if (!uptime.open(QIODevice::ReadOnly) || !bootId.open(QIODevice::ReadOnly))
            QSKIP("the kernel's /proc is not there");
        const qint64 upMs = qint64(uptime.readAll().split(' ').first().toDouble() * 1000);
        const BootMoment now = bootClockNow();
        QCOMPARE(now.bootId, bootId.readAll().trimmed());
        QVERIFY2(
            qAbs(now.sinceBootMs - upMs) < 2000, qPrintable(QString("%1 %2").arg(now.sinceBootMs).arg(upMs)));
        QVERIFY(bootClockNow().sinceBootMs >= now.sinceBootMs);
        // A restart just recorded on it is recent.
        QCOMPARE(restartmark::record(marks(), program(), bootClockNow()), QString());
        QVERIFY(restartmark::takeRecent(marks(), program(), bootClockNow()).recent);
    }

    // Where the kernel gives no boot id, restarts still count once: a mark without an id is this boot's.
    void markWithoutABootIdCountsOnce()
    {
        const BootMoment noId { {}, 5000 };
        QCOMPARE(restartmark::record(marks(), program(), noId), QString());
        QVERIFY(restartmark::takeRecent(marks(), program(), { {}, 8000 }).recent);
        QCOMPARE(restartmark::record(marks(), program(), noId), QString());
        QVERIFY(!restartmark::takeRecent(marks(), program(), m_restart).recent);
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
