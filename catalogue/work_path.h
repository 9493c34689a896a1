#pragma once

#include <QString>
#include <optional>

// A work's title is also its file name: the program folder, the title, ".txt".
// A title that is not one safe file name (a separator, "." or "..", a control character,
// a reserved device name, or too long) never becomes a path, so no stored title can reach a
// file outside the program folder.
bool isUsableTitle(const QString &title);

// Whether the title is short enough to name a file: at most 200 characters, and its file name
// in UTF-8 within the system's 255 bytes, together with the suffix of the temporary file that a
// save writes first beside it (a Cyrillic letter takes 2 bytes, a Latin one 1).
bool titleFitsAFileName(const QString &title);
// The most letters a title may have when each takes this many bytes in UTF-8.
int maximumTitleLetters(int bytesPerLetter);

// The work's file in the program folder, or nothing when the title is unusable or the folder is
// not an absolute path. The file is always directly inside the folder: a title is only ever a
// file name there, whatever it starts with (":" included, which Qt would read as a resource).
std::optional<QString> workPath(const QString &programFolder, const QString &title);

// Whether a work's file may be written at this path: nothing stands there yet, or a regular file
// does. A symbolic link (even a broken one) or anything else is never written through, since a save
// would replace what the link points to, outside the program folder.
bool mayWriteWorkFile(const QString &path);
