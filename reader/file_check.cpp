/*
 * Formats the opening words and the size figure for file-refusal messages.
 */
#include "reader/file_check.h"

#include <QDir>

namespace filecheck {

QString cannotReadLead(const QString &noun, const QString &path)
{
    return QStringLiteral("%1 „%2“ не може да бъде прочетен: ").arg(noun, QDir::toNativeSeparators(path));
}

// Exactly 256 MB gives 256; one byte more gives 257.
QString megabytes(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

} // namespace filecheck
