#include "catalogue/engine_reason.h"

#include "app/system_reason.h"

#include <cerrno>
#include <sqlite3.h>

QString engineReason(int resultCode, int systemError, const QString &engineWords)
{
    // The system's error is the engine's only for the codes that come from a system call; any other
    // time it may be left from an earlier failure.
    switch (resultCode & 0xff) {
    case SQLITE_FULL: return systemReason(ENOSPC);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("каталогът е зает от друга програма");
    case SQLITE_READONLY: return QStringLiteral("каталогът е само за четене");
    case SQLITE_PERM:
    case SQLITE_AUTH: return systemReason(EACCES);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("файлът на каталога е повреден");
    case SQLITE_NOMEM: return QStringLiteral("няма достатъчно памет");
    // Only a query stopped at its bound of work is interrupted.
    case SQLITE_INTERRUPT: return QStringLiteral("каталогът изисква прекалено много работа");
    case SQLITE_IOERR: return systemReason(systemError != 0 ? systemError : EIO);
    case SQLITE_CANTOPEN:
        return systemError != 0 ? systemReason(systemError)
                                : QStringLiteral("файлът не може да бъде отворен");
    default: return QStringLiteral("грешка в базата данни (%1)").arg(engineWords);
    }
}
