#pragma once

#include <QString>
#include <optional>

// What each user chooses for themselves, kept in their own settings file: never in the catalogue,
// whose works are shared by everyone who opens the program folder, nor in a work's record.
// Only the platform reads and writes it, so that tests never touch the real user's settings.
namespace usersettings {

// Velarion.conf in the user's configuration folder ($XDG_CONFIG_HOME, else ~/.config).
QString defaultFile();

// A choice that could not be written: the file and what kept it from being written, in Bulgarian.
struct SaveFailure {
    QString file;
    QString reason;

    // What the user is told: where, why, and that the choice holds only for this run.
    QString message() const;
};

// Justified, hyphenated pages: on unless the user has turned them off. A file that is missing,
// unreadable or holds anything but a clear choice means on.
bool bookTypography(const QString &file);
// Nothing when the choice is written.
std::optional<SaveFailure> setBookTypography(const QString &file, bool on);

} // namespace usersettings
