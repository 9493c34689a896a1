#include "app/system_reason.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

// The system's reasons as a reader reads them: the ones the program meets in Bulgarian, whether
// the system gave a number or Qt gave words; anything else in the system's words, kept whole.
class TestSystemReason : public QObject {
    Q_OBJECT
private slots:
    void knownReasonsAreBulgarian_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no space") << ENOSPC << "няма свободно място";
        QTest::newRow("quota") << EDQUOT << "няма свободно място";
        QTest::newRow("name too long") << ENAMETOOLONG << "името е твърде дълго";
        QTest::newRow("no permission") << EACCES << "няма разрешение за достъп";
        QTest::newRow("not permitted") << EPERM << "няма разрешение за достъп";
        QTest::newRow("read-only") << EROFS << "мястото е само за четене";
        QTest::newRow("a folder") << EISDIR << "това е папка";
        QTest::newRow("not found") << ENOENT << "няма такъв файл или папка";
        QTest::newRow("input/output") << EIO << "входно-изходна грешка на диска";
    }

    // Qt words these as qt_error_string() does; both roads give the same Bulgarian.
    void knownReasonsAreBulgarian()
    {
        QFETCH(int, error);
        QFETCH(QString, reason);
        QCOMPARE(systemReason(error), reason);
        QCOMPARE(systemReasonFromText(qt_error_string(error)), reason);
    }

    void otherReasonsKeepTheSystemsWords_data()
    {
        QTest::addColumn<QString>("systemText");
        QTest::newRow("a code without words of its own") << qt_error_string(EFBIG);
        QTest::newRow("Qt's own words") << QStringLiteral("Writing canceled by application");
        QTest::newRow("a known reason inside other words")
            << (QStringLiteral("x: ") + qt_error_string(ENOSPC));
    }

    void otherReasonsKeepTheSystemsWords()
    {
        QFETCH(QString, systemText);
        QCOMPARE(systemReasonFromText(systemText), QStringLiteral("системна грешка (%1)").arg(systemText));
    }

    // Real failures of Qt's file classes, as the program meets them.
    void failuresOfQtsFileClasses()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkdir("Папка.txt"));
        const QString aFolder = folder.filePath("Папка.txt");

        QFile removed(aFolder);
        QVERIFY(!removed.remove());
        QCOMPARE(systemReasonFromText(removed.errorString()), QStringLiteral("това е папка"));

        QSaveFile overAFolder(aFolder);
        QVERIFY(!overAFolder.open(QIODevice::WriteOnly));
        QCOMPARE(systemReasonFromText(overAFolder.errorString()), QStringLiteral("това е папка"));

        // An unnamed temporary file takes any name: the name is refused where the file gets it.
        QSaveFile longName(folder.filePath(QString(200, QChar(0x0430)) + ".txt"));
        QVERIFY(!longName.open(QIODevice::WriteOnly) || !longName.commit());
        QCOMPARE(systemReasonFromText(longName.errorString()), QStringLiteral("името е твърде дълго"));

        QFile missing(folder.filePath("няма/такъв.txt"));
        QVERIFY(!missing.open(QIODevice::ReadOnly));
        QCOMPARE(systemReasonFromText(missing.errorString()), QStringLiteral("няма такъв файл или папка"));
    }
};

QTEST_GUILESS_MAIN(TestSystemReason)
#include "tst_system_reason.moc"
