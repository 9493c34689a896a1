#include "app/restart_mark.h"

#include "app/program_folder_key.h"
#include "app/runtime_folder.h"
#include "app/system_reason.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace restartmark {

namespace {

    QString notWritten(const QString &path, int error)
    {
        return QStringLiteral("Белегът за рестартиране %1 не може да бъде записан: %2.")
            .arg(QDir::toNativeSeparators(path), systemReason(error));
    }

} // namespace

QString markPath(const QString &marksFolder, const QString &programFolder)
{
    return QDir(marksFolder)
        .filePath(QStringLiteral("velarion-restart-%1").arg(programFolderKey(programFolder)));
}

QString record(const QString &marksFolder, const QString &programFolder, const BootMoment &now)
{
    const QString path = markPath(marksFolder, programFolder);
    if (const QString refused = runtimefolder::refusal(path, runtimefolder::Kind::File); !refused.isEmpty())
        return refused;
    const QByteArray native = QFile::encodeName(path);
    // An old mark of the user's own is replaced; the new one is made afresh, never through a link.
    if (::unlink(native.constData()) != 0 && errno != ENOENT)
        return notWritten(path, errno);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return notWritten(path, errno);
    const QByteArray at = QByteArray::number(now.sinceBootMs) + ' ' + now.bootId;
    const bool written = ::write(fd, at.constData(), static_cast<size_t>(at.size())) == at.size();
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(native.constData());
        return notWritten(path, error);
    }
    return {};
}

Taken takeRecent(const QString &marksFolder, const QString &programFolder, const BootMoment &now)
{
    const QString path = markPath(marksFolder, programFolder);
    if (QString refused = runtimefolder::refusal(path, runtimefolder::Kind::File); !refused.isEmpty())
        return { false, refused };
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[128] = {};
    const ssize_t length = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    ::unlink(native.constData());
    // "<ms since boot> <boot id>"; the id is empty where the kernel gives none, and then any mark
    // without one is taken for this boot's: at worst a restart is skipped once after a reboot.
    const QByteArray content(buffer, length > 0 ? int(length) : 0);
    const qsizetype space = content.indexOf(' ');
    if (space < 0 || content.mid(space + 1) != now.bootId)
        return {};
    bool ok = false;
    const qint64 at = content.left(space).toLongLong(&ok);
    const qint64 age = now.sinceBootMs - at;
    return { ok && age >= 0 && age < qint64(WindowSeconds) * 1000, {} };
}

} // namespace restartmark
