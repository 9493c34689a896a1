#include "app/system_reason.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

namespace {

// Past the highest error number the system has.
constexpr int ErrorNumberEnd = 256;

QString otherReason(const QString &systemText)
{
    return QStringLiteral("системна грешка (%1)").arg(systemText);
}

// QSaveFile's own words, in whichever language Qt speaks them.
bool isSaveFileText(const QString &systemText, const char *source)
{
    const QString words = QCoreApplication::translate("QSaveFile", source);
    const qsizetype placeholder = words.indexOf(QLatin1String("%1"));
    if (placeholder < 0)
        return systemText == words;
    const QString before = words.left(placeholder);
    const QString after = words.mid(placeholder + 2);
    return systemText.size() > before.size() + after.size() && systemText.startsWith(before)
        && systemText.endsWith(after);
}

} // namespace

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
    default: return otherReason(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString systemReasonFromText(const QString &systemText)
{
    // Qt made the text from the error's number: the same number gives the same text, and
    // systemReason() then decides whether it has words of its own.
    for (int error = 1; error < ErrorNumberEnd; ++error) {
        if (systemText == qt_error_string(error))
            return systemReason(error);
    }
    if (isSaveFileText(systemText, "Filename refers to a directory"))
        return systemReason(EISDIR);
    if (isSaveFileText(systemText, "Existing file %1 is not writable"))
        return systemReason(EACCES);
    return otherReason(systemText);
}
