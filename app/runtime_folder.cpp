#include "app/runtime_folder.h"

#include "app/system_reason.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace runtimefolder {

namespace {

    // A folder owned by this user that no one else may enter.
    bool ownAndClosed(const struct stat &status)
    {
        return status.st_uid == geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    }

    // A file owned by this user that no one else may change (it stands in a closed folder anyway).
    bool ownAndUnchangeable(const struct stat &status)
    {
        return status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    }

    QString foreignFolder(const QString &path)
    {
        return QStringLiteral("Веларион не използва папката %1: тя не е само на този потребител "
                              "(принадлежи на друг или е отворена и за други).")
            .arg(QDir::toNativeSeparators(path));
    }

} // namespace

Prepared prepare(const QString &xdgRuntimeDir, const QString &temporaryFolder)
{
    QString folder;
    if (!xdgRuntimeDir.isEmpty() && QDir::isAbsolutePath(xdgRuntimeDir)) {
        // The desktop's own per-user folder must be the user's alone too: it is where others must not reach.
        struct stat base { };
        if (::stat(QFile::encodeName(xdgRuntimeDir).constData(), &base) != 0 || !S_ISDIR(base.st_mode)
            || !ownAndClosed(base))
            return { {}, foreignFolder(xdgRuntimeDir) };
        folder = QDir(xdgRuntimeDir).filePath(QStringLiteral("velarion"));
    } else {
        folder = QDir(temporaryFolder).filePath(QStringLiteral("velarion-%1").arg(geteuid()));
    }
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        return { {},
            QStringLiteral("Папката %1 не може да бъде създадена: %2.")
                .arg(QDir::toNativeSeparators(folder), systemReason(error)) };
    }
    // Found or made, it is checked: another user may have made it first, or a link may stand there.
    struct stat status { };
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || !ownAndClosed(status))
        return { {}, foreignFolder(folder) };
    return { folder, {} };
}

QString refusal(const QString &path, Kind kind)
{
    struct stat status { };
    // Nothing that can be seen stands there: whoever uses the path meets the system's reason.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    const bool rightKind = kind == Kind::Socket ? S_ISSOCK(status.st_mode) : S_ISREG(status.st_mode);
    if (rightKind && ownAndUnchangeable(status))
        return {};
    return QStringLiteral("Веларион не използва файла %1: той не е само на този потребител "
                          "(принадлежи на друг, отворен е и за други или не е от очаквания вид).")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace runtimefolder
