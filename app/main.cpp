#include "app/bulgarian_translations.h"
#include "app/font_substitutes.h"
#include "app/frmsplash_splash_window.h"
#include "app/memory_tuning.h"
#include "app/program_folder_setup.h"
#include "app/qt_platform.h"
#include "app/runtime_folder.h"
#include "app/single_program.h"
#include "app/windows.h"
#include "reader/conversion_folder.h"
#include "reader/hyphenation.h"

#include <QApplication>
#include <QDir>
#include <QThreadPool>

int main(int argc, char *argv[])
{
    keepLayoutMemory();
    // Started from the menu as "velarion" and by the relauncher as "VELARION": one window class
    // either way, so the desktop matches the windows to the menu entry and its icon.
    QCoreApplication::setApplicationName(QStringLiteral("Velarion"));
    QGuiApplication::setDesktopFileName(QStringLiteral("bg.velarion.Velarion"));
    QApplication app(argc, argv);
    // Hidden windows stay loaded; the window registry decides when the program ends.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    installBulgarianTranslations(app);
    // The hyphenation patterns take tens of milliseconds to read: they are read on a thread while
    // the splash shows, so that the first book spread never waits for them. The application
    // waits for the pool's threads when it ends.
    QThreadPool::globalInstance()->start([] { Hyphenator::bulgarian(); });

    const programfolder::Choice folder = programfolder::choose(QCoreApplication::applicationDirPath(),
        programfolder::dataHome(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath()));
    // The channel to a running program and the restart mark live in the user's own folder.
    const runtimefolder::Prepared runtime
        = runtimefolder::prepare(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath());
    QtPlatform platform(folder.folder, runtime.folder);
    Windows::the().setPlatform(&platform);
    const auto fail = [&platform](const QString &why, MessageIcon icon = MessageIcon::Critical) {
        platform.messageBox(nullptr, QStringLiteral("Веларион"), why, icon, MessageButtons::Ok);
        return 1;
    };
    if (!runtime.failure.isEmpty())
        return fail(runtime.failure);
    // An installed program's first start makes the per-user folder; without it there is nothing to read.
    if (const QString failure = programfolder::prepare(folder); !failure.isEmpty())
        return fail(failure);

    // One running program per program folder: a second start brings the first one forward and
    // ends before it has opened the catalogue.
    SingleProgram single(platform.programFolder(), platform.runtimeFolder());
    switch (single.claim()) {
    case SingleProgram::Claim::Claimed: break;
    case SingleProgram::Claim::Forwarded: return 0;
    case SingleProgram::Claim::Unanswered:
        return fail(QStringLiteral("Веларион вече работи с папката %1.").arg(platform.programFolder()),
            MessageIcon::Information);
    case SingleProgram::Claim::Refused: return fail(single.refusal());
    }
    // A program that died in the middle of a conversion left its converter's folder behind.
    ConversionFolder::removeLeftovers(QDir::tempPath());
    // A start that fails later ends the process at once: the channel goes with it.
    platform.setBeforeEnd([&single] { single.release(); });
    QObject::connect(&single, &SingleProgram::frontRequested, &Windows::the(), &Windows::bringToFront);
    // The folder is given up with the last window, before a restart's next start could ask for it.
    QObject::connect(&Windows::the(), &Windows::lastWindowUnloaded, &single, &SingleProgram::release);
    QObject::connect(&Windows::the(), &Windows::lastWindowUnloaded, &app, &QCoreApplication::quit);

    // The splash starts the chain: its timer loads the reader, which loads the catalogue.
    Windows::the().splash().show();
    return app.exec();
}
