#include "app/runtime_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

// The user's own folder for runtime files, where the shared temporary folder is all there is: what
// someone else may have put in its place first is never used, and nothing is made through it.
class TestRuntimeFolder : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_shared; // plays the temporary folder every user may write
    std::unique_ptr<QTemporaryDir> m_elsewhere; // a folder of the test's own that a link points to

    QString ownName() const { return m_shared->filePath(QStringLiteral("velarion-%1").arg(geteuid())); }

private slots:
    void init()
    {
        m_shared = std::make_unique<QTemporaryDir>();
        m_elsewhere = std::make_unique<QTemporaryDir>();
        QVERIFY(m_shared->isValid() && m_elsewhere->isValid());
        QVERIFY(QFile::setPermissions(
            m_elsewhere->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void folderUnderTheTemporaryOne_data()
    {
        QTest::addColumn<QString>("standing"); // what stands at velarion-<uid> before the start
        QTest::addColumn<bool>("used");
        QTest::newRow("nothing yet") << "nothing" << true;
        QTest::newRow("the user's own closed folder") << "closed folder" << true;
        QTest::newRow("a folder open to others") << "open folder" << false;
        QTest::newRow("a link to a closed folder") << "link" << false;
        QTest::newRow("a plain file") << "file" << false;
    }

    void folderUnderTheTemporaryOne()
    {
        QFETCH(QString, standing);
        QFETCH(bool, used);
        const QByteArray native = QFile::encodeName(ownName());
        if (standing == "closed folder")
            QCOMPARE(::mkdir(native.constData(), 0700), 0);
        if (standing == "open folder") {
            QCOMPARE(::mkdir(native.constData(), 0700), 0);
            QCOMPARE(::chmod(native.constData(), 0777), 0);
        }
        if (standing == "link")
            QVERIFY(QFile::link(m_elsewhere->path(), ownName()));
        if (standing == "file") {
            QFile file(ownName());
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const runtimefolder::Prepared prepared = runtimefolder::prepare(QString(), m_shared->path());
        QCOMPARE(prepared.folder, used ? ownName() : QString());
        QCOMPARE(prepared.failure.isEmpty(), used);
        if (used) {
            struct stat status { };
            QCOMPARE(::lstat(native.constData(), &status), 0);
            QVERIFY(S_ISDIR(status.st_mode));
            QCOMPARE(status.st_mode & 0777, mode_t(0700));
        } else {
            QVERIFY2(prepared.failure.contains(ownName()), qPrintable(prepared.failure));
        }
        // Nothing is made where a link points.
        QVERIFY(QDir(m_elsewhere->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    // The desktop's runtime folder is used when it is the user's alone.
    void desktopRuntimeFolder()
    {
        const runtimefolder::Prepared prepared
            = runtimefolder::prepare(m_elsewhere->path(), m_shared->path());
        QCOMPARE(prepared.folder, QDir(m_elsewhere->path()).filePath("velarion"));
        QVERIFY(QFile::setPermissions(m_elsewhere->path(),
            QFile::permissions(m_elsewhere->path()) | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(runtimefolder::prepare(m_elsewhere->path(), m_shared->path()).folder.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRuntimeFolder)
#include "tst_runtime_folder.moc"
