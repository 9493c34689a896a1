#pragma once

#include <QDateTime>
#include <QString>

// Remembers that the program in a folder has just restarted itself, so that the start after a
// restart never restarts again. The mark lives in `marksFolder` (the platform's temporary folder,
// outside the program folder), named after the program folder, and is removed when it is used.
namespace restartmark {

constexpr int WindowSeconds = 60;

QString markPath(const QString &marksFolder, const QString &programFolder);
// Records a restart of this folder's program at `now`.
bool record(const QString &marksFolder, const QString &programFolder, const QDateTime &now);
// True when this folder's program restarted less than a minute before `now`; the mark is used up.
bool takeRecent(const QString &marksFolder, const QString &programFolder, const QDateTime &now);

} // namespace restartmark
