#pragma once

#include <QString>

// A short name for a program folder that is the same for every path leading to it (links,
// "..", a trailing "/"), for the things that live outside the folder but belong to it: the
// restart mark and the running program's lock and channel.
QString programFolderKey(const QString &programFolder);
