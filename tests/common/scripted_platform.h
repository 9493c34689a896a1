#pragma once

#include "app/platform.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

// The platform as a test scripts it: dialogs answer from queues, and every message box,
// started program and end of the program is recorded instead of happening.
class ScriptedPlatform final : public Platform {
public:
    struct Message {
        QString title;
        QString text;
        MessageIcon icon;
        MessageButtons buttons;
    };

    QSize screen { 1024, 768 };
    QString folder;
    QString executables; // ProgramFolder makes it the program folder, as in a portable copy
    QString runtime; // ProgramFolder gives it a folder of its own
    BootMoment clock { "a3c1e0f2-0000-4000-8000-000000000001", 3600 * 1000 }; // an hour into a boot
    bool keptBookTypography = true; // the user's kept choice, as a settings file would hold it
    std::optional<usersettings::SaveFailure>
        settingsWriteFailure; // when set, every save of a choice fails so

    QQueue<MessageAnswer> answers; // next message box answers; Ok, or Yes for Yes/No, when empty
    QQueue<QString> fileNames;
    QQueue<std::optional<QColor>> colours;
    QQueue<std::optional<QFont>> fonts;
    bool startSucceeds = true;

    QList<Message> messages;
    QStringList started;
    QList<int> endedWith;
    // Runs while a message box is up, where a real box would run its own event loop.
    std::function<void(const Message &)> whileShowing;

    QSize screenSize() const override { return screen; }
    QString programFolder() const override { return folder; }
    QString executableFolder() const override { return executables; }
    QString runtimeFolder() const override { return runtime; }
    BootMoment now() const override { return clock; }
    bool bookTypography() const override { return keptBookTypography; }
    // The choice holds for the run either way, as the real platform holds it.
    std::optional<usersettings::SaveFailure> setBookTypography(bool on) override
    {
        keptBookTypography = on;
        return settingsWriteFailure;
    }
    MessageAnswer messageBox(QWidget *parent, const QString &title, const QString &text, MessageIcon icon,
        MessageButtons buttons) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &filter) override;
    std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial) override;
    std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial) override;
    bool startProgram(const QString &path) override;
    void endProgram(int exitCode) override { endedWith.append(exitCode); }
};
