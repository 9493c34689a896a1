#pragma once

#include <QString>

// What each user chooses for themselves, kept in their own settings file: never in the catalogue,
// whose works are shared by everyone who opens the program folder, nor in a work's record.
// Only the platform reads and writes it, so that tests never touch the real user's settings.
namespace usersettings {

// Velarion.conf in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
QString defaultFile();

// Justified, hyphenated pages: on unless the user has turned them off. A file that is missing,
// unreadable or holds anything but a clear choice means on.
bool bookTypography(const QString &file);
// False when the choice could not be written.
bool setBookTypography(const QString &file, bool on);

} // namespace usersettings
