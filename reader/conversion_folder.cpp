#include "reader/conversion_folder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Made the last, so that a name in the shared temporary folder tells whose it is.
QString namePrefix() { return QStringLiteral("velarion-%1-conversion-").arg(::getuid()); }

// Opens a folder for its lock, never through a symbolic link; -1 when it cannot.
int openFolder(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Whether `path` still names the folder that `fd` holds open (and not another one made in its
// place after a removal).
bool stillNames(int fd, const QString &path)
{
    struct stat opened { };
    struct stat named { };
    return ::fstat(fd, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The lock, if no running program holds it. Never blocks.
bool takeLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

} // namespace

ConversionFolder::ConversionFolder(const QString &temporaryFolder)
{
    // A start that tidies up may take a folder for a leftover in the moment between its making
    // and its lock, and remove it: then a new one is made.
    for (int attempt = 0; attempt < 4; ++attempt) {
        QByteArray name = QFile::encodeName(QDir(temporaryFolder).filePath(namePrefix() + "XXXXXX"));
        // mkdtemp makes a new folder of a name no one foresaw, with mode 0700.
        if (!::mkdtemp(name.data())) {
            m_error = qt_error_string(errno);
            return;
        }
        const QString path = QFile::decodeName(name);
        const int fd = openFolder(path);
        if (fd < 0) {
            m_error = qt_error_string(errno);
            ::rmdir(name.constData());
            return;
        }
        if (takeLock(fd) && stillNames(fd, path)) {
            m_path = path;
            m_lock = fd;
            return;
        }
        ::close(fd);
    }
    m_error = qt_error_string(EAGAIN);
}

ConversionFolder::~ConversionFolder()
{
    if (m_lock < 0)
        return;
    QDir(m_path).removeRecursively();
    ::close(m_lock);
}

QString ConversionFolder::filePath(const QString &name) const { return QDir(m_path).filePath(name); }

int ConversionFolder::removeLeftovers(const QString &temporaryFolder)
{
    const QDir folder(temporaryFolder);
    const QStringList names = folder.entryList({ namePrefix() + QLatin1Char('*') },
        QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot);
    int removed = 0;
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        const int fd = openFolder(path);
        if (fd < 0)
            continue;
        struct stat info { };
        // Someone else's folder under a name like ours is not touched.
        if (::fstat(fd, &info) == 0 && info.st_uid == ::getuid() && takeLock(fd) && stillNames(fd, path)
            && QDir(path).removeRecursively())
            ++removed;
        ::close(fd);
    }
    return removed;
}
