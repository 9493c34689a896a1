#pragma once

#include <QString>
#include <QStringList>

// Which folder the program keeps its catalogue and works in, and how an installed program makes
// its per-user one. A portable copy (the executable's folder holds BAZA.mdb) keeps its own
// folder. An installed program's folder is read-only, so it reads and writes a per-user folder
// that its first start fills from the installed demo.
namespace programfolder {

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
QString dataHome(const QString &xdgDataHome, const QString &home);
// Where an installed program finds its demo: <prefix>/share/velarion/demo beside <prefix>/lib/velarion.
QString installedDemoFolder(const QString &executableFolder);

struct Choice {
    QString folder;
    QString demo; // the installed demo that fills `folder` on its first start; empty for a portable copy
};
Choice choose(const QString &executableFolder, const QString &dataHome);

// The demo's files to copy: none once the folder has its catalogue, else every demo file whose
// name the folder does not hold yet. The catalogue comes last, so a folder holds it only after
// its works.
QStringList filesToCopy(const QString &demo, const QString &folder);

// Makes the chosen folder and copies the demo into it. Gives a message for the user when the
// folder cannot be made or a file cannot be copied; empty on success.
QString prepare(const Choice &choice);

} // namespace programfolder
