#pragma once

#include "app/boot_clock.h"

#include <QString>

// Remembers that the program in a folder has just restarted itself, so that the start after a
// restart never restarts again. The mark lives in the user's runtime folder (outside the program
// folder), named after the program folder, and is removed when it is used. It is written only as
// a new file and read only when it is the user's own: a mark that someone else put there could
// otherwise stop every restart, or start one on every start.
// Its age is measured on the boot clock, so a wall clock set back or forward while the program
// restarts never makes a second restart; a mark from an earlier boot is never recent.
namespace restartmark {

constexpr int WindowSeconds = 60;

QString markPath(const QString &marksFolder, const QString &programFolder);
// Records a restart of this folder's program at `now`. Empty when recorded; otherwise why not,
// in Bulgarian: the restart must not go on then.
QString record(const QString &marksFolder, const QString &programFolder, const BootMoment &now);

struct Taken {
    bool recent = false; // this folder's program restarted less than a minute before, in this boot
    QString refusal; // a mark stands there that is not the user's own: why it is not used
};
// Whether this folder's program restarted less than a minute before `now`; the mark is used up.
Taken takeRecent(const QString &marksFolder, const QString &programFolder, const BootMoment &now);

} // namespace restartmark
