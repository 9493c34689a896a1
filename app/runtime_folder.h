#pragma once

#include <QString>

// The user's own folder for what the running program keeps outside its program folder: the
// channel that a second start speaks to and the restart mark. The shared temporary folder is
// open to every user of the machine, and names in it can be foreseen, so nothing is kept there
// directly: only in a folder that the user owns and no one else may enter, and only files that
// the user owns and no one else may change.
namespace runtimefolder {

struct Prepared {
    QString folder; // empty when it cannot be used
    QString failure; // why, in Bulgarian
};

// $XDG_RUNTIME_DIR/velarion, or where that is unset (or not an absolute path) a folder
// velarion-<user id> of the temporary folder; made with mode 0700 when missing, and checked for
// its owner and mode whether made now or found.
Prepared prepare(const QString &xdgRuntimeDir, const QString &temporaryFolder);

enum class Kind { File, Socket };

// Empty when nothing (that can be seen) stands at `path`, or when it is a `kind` of the user's own that no
// one else may change; otherwise why it must not be used, in Bulgarian.
QString refusal(const QString &path, Kind kind);

} // namespace runtimefolder
