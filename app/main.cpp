#include "app/bulgarian_translations.h"
#include "app/font_substitutes.h"
#include "app/frmsplash_splash_window.h"
#include "app/memory_tuning.h"
#include "app/qt_platform.h"
#include "app/windows.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    keepLayoutMemory();
    QApplication app(argc, argv);
    // Hidden windows stay loaded; the window registry decides when the program ends.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    installBulgarianTranslations(app);

    QtPlatform platform;
    Windows::the().setPlatform(&platform);
    QObject::connect(&Windows::the(), &Windows::lastWindowUnloaded, &app, &QCoreApplication::quit);

    // The splash starts the chain: its timer loads the reader, which loads the catalogue.
    Windows::the().splash().show();
    return app.exec();
}
