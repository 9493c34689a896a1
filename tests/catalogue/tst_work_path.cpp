#include "catalogue/work_path.h"
#include "reader/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestWorkPath : public QObject {
    Q_OBJECT
private slots:
    void titlesThatAreOneSafeFileName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("usable");
        QTest::newRow("cyrillic words") << "Под игото" << true;
        QTest::newRow("dots inside") << "Т.е. нищо..." << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent folder") << ".." << false;
        QTest::newRow("current folder") << "." << false;
        QTest::newRow("climbs out") << "../x" << false;
        QTest::newRow("backslash") << "..\\x" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        // To Qt a name that starts with ":" is a resource; to the catalogue it is a title like any other.
        QTest::newRow("starts with a colon") << ":Proba" << true;
        QTest::newRow("a resource's path") << ":/x" << false;
        QTest::newRow("control character") << QString("a\nb") << false;
        QTest::newRow("device name") << "con" << false;
        QTest::newRow("device name with extension") << "LPT1.doc" << false;
        // A file name holds 255 bytes, and a save's temporary file adds 7 to ".txt".
        QTest::newRow("122 Cyrillic letters") << QString(122, QChar(0x0430)) << true;
        QTest::newRow("123 Cyrillic letters") << QString(123, QChar(0x0430)) << false;
        QTest::newRow("200 Latin letters") << QString(200, 'a') << true;
        QTest::newRow("201 Latin letters") << QString(201, 'a') << false;
        QTest::newRow("mixed, 244 bytes") << QString(100, QChar(0x0430)) + QString(44, 'a') << true;
        QTest::newRow("mixed, 245 bytes") << QString(100, QChar(0x0430)) + QString(45, 'a') << false;
    }

    void titlesThatAreOneSafeFileName()
    {
        QFETCH(QString, title);
        QFETCH(bool, usable);
        QCOMPARE(isUsableTitle(title), usable);
        const auto path = workPath("/program", title);
        QCOMPARE(path.has_value(), usable);
        if (usable)
            QCOMPARE(*path, QString("/program/" + title + ".txt"));
    }

    // Only a plainly absolute folder anchors a path: anything else would lean on the working folder
    // or the resources.
    void folderThatIsNotAbsoluteGivesNoPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty") << "";
        QTest::newRow("relative") << "program";
        QTest::newRow("a resource") << ":/program";
        QTest::newRow("a bare colon") << ":";
    }

    void folderThatIsNotAbsoluteGivesNoPath()
    {
        QFETCH(QString, folder);
        QCOMPARE(workPath(folder, "Proba"), std::nullopt);
    }

    void pathIsDirectlyInTheCleanedFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::newRow("trailing slash") << "/program/"
                                        << "/program/:Proba.txt";
        QTest::newRow("doubled slashes") << "//program//"
                                         << "/program/:Proba.txt";
        QTest::newRow("a step back") << "/home/u/../program"
                                     << "/home/program/:Proba.txt";
        QTest::newRow("the root") << "/"
                                  << "/:Proba.txt";
    }

    void pathIsDirectlyInTheCleanedFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(workPath(folder, ":Proba"), path);
    }

    // A work whose title starts with ":" is written into the program folder and read back from it,
    // whatever folder the program was started in; nothing lands in the working folder.
    void colonTitleIsWrittenAndReadInTheProgramFolder()
    {
        QTemporaryDir program;
        QTemporaryDir working;
        QVERIFY(program.isValid() && working.isValid());
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(working.path()));
        const auto path = workPath(program.path(), QStringLiteral(":Епиграми"));
        QVERIFY(path);
        const auto error = saveRtfFile(*path, u"Епиграма първа");
        const LoadedBook book = loadBookText(*path);
        QVERIFY(QDir::setCurrent(before));
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
        QCOMPARE(QDir(program.path()).entryList(QDir::Files), QStringList(":Епиграми.txt"));
        QVERIFY(QDir(working.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY2(!book.error, book.error ? qPrintable(book.error->message()) : "");
        QCOMPARE(book.text.toString(), QStringLiteral("Епиграма първа"));
    }

    // The limits the refusal names are the ones the check keeps.
    void theLongestTitlesThatFit()
    {
        QCOMPARE(maximumTitleLetters(2), 122);
        QCOMPARE(maximumTitleLetters(1), 200);
        QVERIFY(titleFitsAFileName(QString(maximumTitleLetters(2), QChar(0x0436))));
        QVERIFY(!titleFitsAFileName(QString(maximumTitleLetters(2) + 1, QChar(0x0436))));
        QVERIFY(titleFitsAFileName(QString(maximumTitleLetters(1), 'z')));
        QVERIFY(!titleFitsAFileName(QString(maximumTitleLetters(1) + 1, 'z')));
    }

    // The longest title that fits is one a save really writes, in any folder's file system: the
    // file and the temporary file beside it both fit a name.
    void theLongestTitleIsWritten()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString title = QString(maximumTitleLetters(2), QChar(0x0436));
        const auto path = workPath(folder.path(), title);
        QVERIFY(path);
        const auto error = saveRtfFile(*path, u"Текст");
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
        QVERIFY(QFileInfo(*path).isFile());
        // Without an unnamed temporary file, the save's named one must fit as well.
        QFile named(*path + ".XXXXXX");
        QVERIFY2(named.open(QIODevice::WriteOnly), qPrintable(named.errorString()));
    }
};

QTEST_GUILESS_MAIN(TestWorkPath)
#include "tst_work_path.moc"
