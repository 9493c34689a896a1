/*
 * Checks how the book typography choice is read from and written to a settings file given by its
 * path. A test puts a file, a folder or nothing at a path inside one temporary folder, then reads
 * with bookTypography() and writes with setBookTypography(), whose result holds a SaveFailure when
 * the choice could not be saved and is empty otherwise. That folder is shared by all tests and
 * rows, so each test keeps to names of its own, and its set-up must also succeed on what an
 * earlier row left there.
 */
#include "app/user_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

// The user's own settings file: what a choice leaves there for the next start, and what the
// program makes of a file it cannot use.
class TestUserSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Each call replaces the same written.conf, so a returned path shows these bytes only until
    // the next call. qFatal() stops the run because QVERIFY cannot be used in a function that
    // returns a value.
    QString writeSettings(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("written.conf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write a test settings file");
        return path;
    }

private slots:
    void choiceIsKeptForTheNextStart()
    {
        // In a folder that does not exist yet, as a first start finds the configuration folder.
        const QString file = m_dir.filePath(QStringLiteral("config/Velarion.conf"));
        // A missing file reads as on. The setter's negated result is true for an empty optional,
        // that is, for a successful save.
        QVERIFY(usersettings::bookTypography(file));
        QVERIFY(!usersettings::setBookTypography(file, false));
        QVERIFY(!usersettings::bookTypography(file));
        QVERIFY(!usersettings::setBookTypography(file, true));
        QVERIFY(usersettings::bookTypography(file));
    }

    void whatCannotBeReadMeansOn_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("no such key") << QByteArray("[General]\nother=false\n");
        QTest::newRow("empty value") << QByteArray("[General]\nbookTypography=\n");
        QTest::newRow("a number") << QByteArray("[General]\nbookTypography=0\n");
        QTest::newRow("another word") << QByteArray("[General]\nbookTypography=off\n");
        // The explicit length of 10 is needed because the third byte is zero, where a plain C
        // string would end.
        QTest::newRow("not a settings file") << QByteArray("\xff\xfe\x00[[[=\n\x01\x02", 10);
        QTest::newRow("a broken section") << QByteArray("[General\nbookTypography=false\n");
    }

    void whatCannotBeReadMeansOn()
    {
        QFETCH(QByteArray, contents);
        const QString file = writeSettings(contents);
        QVERIFY(usersettings::bookTypography(file));
        // A choice made then is kept all the same.
        QVERIFY(!usersettings::setBookTypography(file, false));
        QVERIFY(!usersettings::bookTypography(file));
    }

    void unwritableSettingsSayWhy_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("needsPermissions"); // the superuser writes past permission bits
        QTest::newRow("a folder in the place of the file") << "folder.conf"
                                                           << "на мястото на файла има папка" << false;
        QTest::newRow("a file in the place of the configuration folder")
            << "plain-file/Velarion.conf"
            << QStringLiteral("„%1“ е файл, а не папка").arg(m_dir.filePath("plain-file")) << false;
        QTest::newRow("a folder the user may not write in")
            << "read-only/Velarion.conf"
            << QStringLiteral("нямате право да пишете в папката „%1“").arg(m_dir.filePath("read-only"))
            << true;
    }

    void unwritableSettingsSayWhy()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QFETCH(bool, needsPermissions);
        // Skips this row alone; the other two fail for any user, since there a file or folder is
        // in the way.
        if (needsPermissions && ::geteuid() == 0)
            QSKIP("the superuser writes in any folder");
        QDir dir(m_dir.path());
        // mkdir() returns false for a folder that already exists, which is what the second and
        // third rows find, so existence counts as success too.
        QVERIFY(dir.mkdir(QStringLiteral("folder.conf")) || dir.exists(QStringLiteral("folder.conf")));
        QFile plain(m_dir.filePath(QStringLiteral("plain-file")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(dir.mkdir(QStringLiteral("read-only")) || dir.exists(QStringLiteral("read-only")));
        // The folder can be read and entered but not written, so creating a file in it fails.
        QVERIFY(QFile::setPermissions(
            m_dir.filePath(QStringLiteral("read-only")), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        const QString path = m_dir.filePath(file);
        const std::optional<usersettings::SaveFailure> failure = usersettings::setBookTypography(path, false);
        QVERIFY(failure);
        QCOMPARE(failure->reason, reason);
        // The two-argument arg() fills both places in one pass, so a percent sign in the path
        // could not be taken for a place marker.
        QCOMPARE(failure->message(),
            QStringLiteral("Изборът на книжен набор не може да бъде запазен в „%1“: %2. "
                           "Той ще важи само докато програмата работи.")
                .arg(path, reason));
        // Nothing was written, so the next start finds the choice it always had.
        QVERIFY(usersettings::bookTypography(path));
    }

    void defaultFileIsInTheUsersConfigurationFolder()
    {
        // The variable is set before this program's first call to defaultFile(). The other tests
        // pass their paths explicitly, so the change does not reach them.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("home-config")).toUtf8());
        QCOMPARE(usersettings::defaultFile(), m_dir.filePath(QStringLiteral("home-config/Velarion.conf")));
    }
};

QTEST_GUILESS_MAIN(TestUserSettings)
#include "tst_user_settings.moc"
