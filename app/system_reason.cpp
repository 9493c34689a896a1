#include "app/system_reason.h"

#include <cerrno>
#include <cstring>

QString systemReason(int error)
{
    switch (error) {
    case ENOENT: return QStringLiteral("няма такъв файл или папка");
    case EACCES:
    case EPERM: return QStringLiteral("няма разрешение за достъп");
    case EROFS: return QStringLiteral("мястото е само за четене");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("няма свободно място");
    case ENAMETOOLONG: return QStringLiteral("името е твърде дълго");
    case EISDIR: return QStringLiteral("това е папка");
    case ENOTDIR: return QStringLiteral("част от пътя не е папка");
    case ELOOP: return QStringLiteral("пътят минава през символна връзка");
    case EEXIST: return QStringLiteral("файлът вече съществува");
    case EIO: return QStringLiteral("входно-изходна грешка на диска");
    default: return QStringLiteral("системна грешка (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}
