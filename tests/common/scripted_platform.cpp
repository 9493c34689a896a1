/*
 * Answers dialogs from queues the test fills, first in, first out, and records message boxes and
 * started programs.
 */
#include "scripted_platform.h"

MessageAnswer ScriptedPlatform::messageBox(
    QWidget *, const QString &title, const QString &text, MessageIcon icon, MessageButtons buttons)
{
    messages.append({ title, text, icon, buttons });
    // The hook runs before an answer is taken, so it can still queue the one for this very box.
    if (whileShowing)
        whileShowing(messages.last());
    if (!answers.isEmpty())
        return answers.dequeue();
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

QString ScriptedPlatform::openFileName(QWidget *, const QString &, const QString &)
{
    // An empty queue acts like a cancelled dialog.
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

std::optional<QColor> ScriptedPlatform::chooseColour(QWidget *, const QColor &)
{
    return colours.isEmpty() ? std::nullopt : colours.dequeue();
}

std::optional<QFont> ScriptedPlatform::chooseFont(QWidget *, const QFont &)
{
    return fonts.isEmpty() ? std::nullopt : fonts.dequeue();
}

bool ScriptedPlatform::startProgram(const QString &path)
{
    started.append(path);
    return startSucceeds;
}
