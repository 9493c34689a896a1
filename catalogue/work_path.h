#pragma once

#include <QString>
#include <optional>

// A work's title is also its file name: the program folder, the title, ".txt".
// A title that is not one safe file name (a separator, "." or "..", a control character,
// a reserved device name, more than 200 characters) never becomes a path, so no stored
// title can reach a file outside the program folder.
bool isUsableTitle(const QString &title);

// The work's file in the program folder, or nothing when the title is unusable.
std::optional<QString> workPath(const QString &programFolder, const QString &title);
