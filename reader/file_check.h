#pragma once

#include <QFileInfo>
#include <QString>
#include <optional>

// The look at a file before it is read whole, and the words for what stops it, shared by text
// files and documents so that both refuse the same files and say so alike. The callers' own
// error reasons name the shared cases Missing, NotAFile, NoPermission, TooLarge and ReadFailed.
namespace filecheck {

// The largest file the reader opens. A text is read whole and kept as its bytes (100 MB cost
// about 130 MB of memory), so a larger one is refused before a byte of it is read; a book is a
// few MB, the longest novels about 5.
constexpr qint64 MaxBytes = qint64(256) << 20;

// A size in whole MB, rounded up, so that a file just over the limit never reads as the limit.
QString megabytes(qint64 bytes);

template <typename Reason> struct Problem {
    Reason reason;
    QString detail; // TooLarge: the file's size in MB
};

// What keeps the file from being read, as far as can be told without opening it.
template <typename Reason> std::optional<Problem<Reason>> precheck(const QFileInfo &info)
{
    if (!info.exists())
        return Problem<Reason> { Reason::Missing, {} };
    if (!info.isFile())
        return Problem<Reason> { Reason::NotAFile, {} };
    if (!info.isReadable())
        return Problem<Reason> { Reason::NoPermission, {} };
    if (info.size() > MaxBytes)
        return Problem<Reason> { Reason::TooLarge, megabytes(info.size()) };
    return std::nullopt;
}

// "<noun> „<path>“ не може да бъде прочетен: ", the start of every such message.
QString cannotReadLead(const QString &noun, const QString &path);

// The end of the message for a shared reason; `detail` is the system's own words for ReadFailed,
// the file's size for TooLarge.
// An empty string for a reason that is not shared.
template <typename Reason> QString reasonText(Reason reason, const QString &detail)
{
    switch (reason) {
    case Reason::Missing: return QStringLiteral("няма такъв файл.");
    case Reason::NotAFile: return QStringLiteral("това е папка или устройство, а не файл.");
    case Reason::NoPermission: return QStringLiteral("нямате право да го четете.");
    case Reason::TooLarge:
        return QStringLiteral("той е %1 MB, а Веларион отваря файлове до %2 MB.")
            .arg(detail, megabytes(MaxBytes));
    case Reason::ReadFailed: return QStringLiteral("%1.").arg(detail);
    default: return {};
    }
}

} // namespace filecheck
