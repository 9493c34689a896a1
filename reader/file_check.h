#pragma once

#include <QFileInfo>
#include <QString>
#include <optional>

// The look at a file before it is read whole, and the words for what stops it, shared by text
// files and documents so that both refuse the same files and say so alike. The callers' own
// error reasons name the shared cases Missing, NotAFile, NoPermission, TooLarge and ReadFailed.
namespace filecheck {

// Larger files are refused rather than risk running out of memory (a book is a few MB).
constexpr qint64 MaxBytes = qint64(1) << 30;

// What keeps the file from being read, as far as can be told without opening it.
template <typename Reason> std::optional<Reason> precheck(const QFileInfo &info)
{
    if (!info.exists())
        return Reason::Missing;
    if (!info.isFile())
        return Reason::NotAFile;
    if (!info.isReadable())
        return Reason::NoPermission;
    if (info.size() > MaxBytes)
        return Reason::TooLarge;
    return std::nullopt;
}

// "<noun> „<path>“ не може да бъде прочетен: ", the start of every such message.
QString cannotReadLead(const QString &noun, const QString &path);

// The end of the message for a shared reason; `detail` is the system's own words for ReadFailed.
// An empty string for a reason that is not shared.
template <typename Reason> QString reasonText(Reason reason, const QString &detail)
{
    switch (reason) {
    case Reason::Missing: return QStringLiteral("няма такъв файл.");
    case Reason::NotAFile: return QStringLiteral("това е папка или устройство, а не файл.");
    case Reason::NoPermission: return QStringLiteral("нямате право да го четете.");
    case Reason::TooLarge: return QStringLiteral("той е по-голям от %1 MB.").arg(MaxBytes >> 20);
    case Reason::ReadFailed: return QStringLiteral("%1.").arg(detail);
    default: return {};
    }
}

} // namespace filecheck
