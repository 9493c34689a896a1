/*
 * Checks ConversionFolder on a real disk, each test inside a temporary directory of its own. The
 * first test looks at the folder while its object lives and again once the object's scope has
 * ended. The second plants one abandoned folder among lookalikes, calls removeLeftovers once, then
 * checks path by path what is gone and what remains.
 */
#include "reader/conversion_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

QString ourName(const QString &tail)
{
    return QStringLiteral("velarion-%1-conversion-%2").arg(::getuid()).arg(tail);
}

bool writeFile(const QString &path)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

class TestConversionFolder : public QObject {
    Q_OBJECT

private slots:
    void isPrivateAndGoesWithAllItHolds()
    {
        QTemporaryDir temporary;
        QString path;
        {
            const ConversionFolder folder(temporary.path());
            QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
            path = folder.path();
            QVERIFY2(QFileInfo(path).fileName().startsWith(ourName(QString())), qPrintable(path));
            // Qt also reports the current user's own rights as the User bits; with those masked
            // out, exactly 0700 must remain, so a group or other bit fails the test.
            QCOMPARE(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // Several levels deep, so the folder can only go by a recursive removal.
            QVERIFY(writeFile(folder.filePath("antiword/home/profile/user/settings.xcu")));
        }
        QVERIFY(!QFileInfo::exists(path));
    }

    // What a program that died left is removed; a folder that a running program holds, and
    // anything that is not this user's own conversion folder, is left as it is.
    void removesOnlyWhatNoRunningProgramHolds()
    {
        QTemporaryDir temporary;
        const QDir folder(temporary.path());
        const QString dead = folder.filePath(ourName("dead01"));
        QVERIFY(writeFile(dead + "/soffice/home/profile/user/settings.xcu"));
        const ConversionFolder running(temporary.path());
        QVERIFY(running.isValid());
        QVERIFY(writeFile(running.filePath("antiword/out/text.txt")));
        QVERIFY(writeFile(folder.filePath("elsewhere/keep.txt")));
        // Its name matches but its target's does not: following the link would delete keep.txt.
        QVERIFY(QFile::link(folder.filePath("elsewhere"), folder.filePath(ourName("link01"))));
        QVERIFY(writeFile(
            folder.filePath(QStringLiteral("velarion-%1-conversion-x/keep.txt").arg(::getuid() + 1))));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("velarion-%1/keep.txt").arg(::getuid()))));
        // A folder under a name like ours that another user made is not ours to remove.
        const QString theirs = folder.filePath(ourName("theirs"));
        QVERIFY(writeFile(theirs + "/keep.txt"));
        const bool otherOwner
            = ::chown(QFile::encodeName(theirs).constData(), ::getuid() + 1, ::getgid()) == 0;

        // Changing the owner normally takes root's rights. Where chown fails, theirs is this
        // user's own and held by nobody, so it goes along with dead and the count is 2.
        QCOMPARE(ConversionFolder::removeLeftovers(temporary.path()), otherOwner ? 1 : 2);
        QVERIFY(!QFileInfo::exists(dead));
        QVERIFY(QFileInfo::exists(running.filePath("antiword/out/text.txt")));
        // isSymLink looks at the link itself; exists would follow it to its target.
        QVERIFY(QFileInfo(folder.filePath(ourName("link01"))).isSymLink());
        QVERIFY(QFileInfo::exists(folder.filePath("elsewhere/keep.txt")));
        QVERIFY(QFileInfo::exists(
            folder.filePath(QStringLiteral("velarion-%1-conversion-x/keep.txt").arg(::getuid() + 1))));
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("velarion-%1/keep.txt").arg(::getuid()))));
        if (otherOwner)
            QVERIFY(QFileInfo::exists(theirs + "/keep.txt"));
    }
};

QTEST_GUILESS_MAIN(TestConversionFolder)
#include "tst_conversion_folder.moc"
