#pragma once

#include "app/boot_clock.h"
#include "app/user_settings.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <optional>

class QWidget;

enum class MessageIcon { None, Information, Question, Warning, Critical };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Everything the windows ask of the outside world: the screen, the standard dialogs,
// message boxes, starting a program, the program folder, the clock and the user's own settings.
// Production answers with Qt; tests pass a scripted implementation that answers the
// dialogs and records what was started, so no test needs a person.
class Platform {
public:
    virtual ~Platform() = default;

    virtual QSize screenSize() const = 0; // in pixels
    // Where the catalogue and the works live: the executables' own folder for a portable copy,
    // a per-user folder for an installed program.
    virtual QString programFolder() const = 0;
    // Where the executables themselves are (REVO stands beside VELARION).
    virtual QString executableFolder() const = 0;
    // The user's own folder for what belongs to the program folder but must live outside it (the
    // restart mark), checked at start-up.
    virtual QString runtimeFolder() const = 0;
    // The boot clock, which the restart mark's age is measured on: it never steps.
    virtual BootMoment now() const = 0;

    // Book typography (justified, hyphenated pages) as this user last chose it: on until turned off.
    virtual bool bookTypography() const = 0;
    // Remembers the choice for this user's next start; it holds for this run even where it could not
    // be written, and then says why.
    virtual std::optional<usersettings::SaveFailure> setBookTypography(bool on) = 0;

    virtual MessageAnswer messageBox(
        QWidget *parent, const QString &title, const QString &text, MessageIcon icon, MessageButtons buttons)
        = 0;
    // An empty result means the user cancelled.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &filter) = 0;
    virtual std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial) = 0;
    virtual std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial) = 0;

    // Starts a program file without arguments and without waiting for it.
    virtual bool startProgram(const QString &path) = 0;
    // Ends the process after a failure the program cannot go on from.
    virtual void endProgram(int exitCode) = 0;
};
