#pragma once

#include "app/platform.h"
#include "app/user_settings.h"

#include <functional>

// The platform as the running program sees it: real screens, dialogs and processes.
class QtPlatform : public Platform {
public:
    // The program folder is the executable's own unless start-up chose another; the runtime
    // folder is the one start-up prepared; the user's settings are in their configuration folder
    // unless a test names another file.
    QtPlatform(
        QString programFolder, QString runtimeFolder, QString settingsFile = usersettings::defaultFile());
    // Runs as the program ends after a failure, before the process goes (what start-up made).
    void setBeforeEnd(std::function<void()> beforeEnd) { m_beforeEnd = std::move(beforeEnd); }

    QSize screenSize() const override;
    QString programFolder() const override;
    QString executableFolder() const override;
    QString runtimeFolder() const override;
    BootMoment now() const override;
    bool bookTypography() const override;
    std::optional<usersettings::SaveFailure> setBookTypography(bool on) override;
    MessageAnswer messageBox(QWidget *parent, const QString &title, const QString &text, MessageIcon icon,
        MessageButtons buttons) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &filter) override;
    std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial) override;
    std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial) override;
    bool startProgram(const QString &path) override;
    void endProgram(int exitCode) override;

private:
    QString m_programFolder;
    QString m_runtimeFolder;
    QString m_settingsFile;
    std::function<void()> m_beforeEnd;
    std::optional<bool> m_bookTypographyThisRun; // what the user chose, whether or not it was kept
};
