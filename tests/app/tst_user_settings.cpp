#include "app/user_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The user's own settings file: what a choice leaves there for the next start, and what the
// program makes of a file it cannot use.
class TestUserSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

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
        QVERIFY(usersettings::bookTypography(file));
        QVERIFY(usersettings::setBookTypography(file, false));
        QVERIFY(!usersettings::bookTypography(file));
        QVERIFY(usersettings::setBookTypography(file, true));
        QVERIFY(usersettings::bookTypography(file));
    }

    void whatCannotBeReadMeansOn_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("no such key") << QByteArray("[General]\nother=false\n");
        QTest::newRow("empty value") << QByteArray("[General]\nbookTypography=\n");
        QTest::newRow("a number") << QByteArray("[General]\nbookTypography=0\n");
        QTest::newRow("another word") << QByteArray("[General]\nbookTypography=off\n");
        QTest::newRow("not a settings file") << QByteArray("\xff\xfe\x00[[[=\n\x01\x02", 10);
        QTest::newRow("a broken section") << QByteArray("[General\nbookTypography=false\n");
    }

    void whatCannotBeReadMeansOn()
    {
        QFETCH(QByteArray, contents);
        const QString file = writeSettings(contents);
        QVERIFY(usersettings::bookTypography(file));
        // A choice made then is kept all the same.
        QVERIFY(usersettings::setBookTypography(file, false));
        QVERIFY(!usersettings::bookTypography(file));
    }

    void aFolderInThePlaceOfTheFileMeansOn()
    {
        const QString file = m_dir.filePath(QStringLiteral("folder.conf"));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.conf")));
        QVERIFY(usersettings::bookTypography(file));
        QVERIFY(!usersettings::setBookTypography(file, false));
        QVERIFY(usersettings::bookTypography(file));
    }

    void defaultFileIsInTheUsersConfigurationFolder()
    {
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("home-config")).toUtf8());
        QCOMPARE(usersettings::defaultFile(), m_dir.filePath(QStringLiteral("home-config/Velarion.conf")));
    }
};

QTEST_GUILESS_MAIN(TestUserSettings)
#include "tst_user_settings.moc"
