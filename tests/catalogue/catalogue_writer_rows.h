#pragma once

#include "catalogue/catalogue_store.h"

#include <QString>

// What the catalogue writer writes at each step, so that the test that kills it can tell a whole
// row, reading state or work's file from a torn one.
namespace writerrows {

inline const QString WorkFileName = QStringLiteral("Работа.txt");

// The author is long and of a length that varies, so that rows run over several pages.
inline CatalogueEntry entry(int step)
{
    return { QStringLiteral("Произведение %1").arg(step),
        QStringLiteral("Автор %1 ").arg(step) + QString((step * 37) % 3000, QChar(0x44E)),
        QStringLiteral("%1/Arial/14/0/0").arg(step) };
}

inline int stepOf(const QString &title)
{
    return title.startsWith(QStringLiteral("Произведение ")) ? title.mid(13).toInt() : 0;
}

inline QString readingState(int step) { return QStringLiteral("%1/Georgia/16/255/0").arg(step); }

inline int stepOfReadingState(const QString &record)
{
    return record.endsWith(QStringLiteral("/Georgia/16/255/0"))
        ? record.section(QLatin1Char('/'), 0, 0).toInt()
        : 0;
}

inline QString workText(int step)
{
    return QStringLiteral("Версия %1 на текста.\n").arg(step).repeated(300 + (step % 5) * 100);
}

} // namespace writerrows
