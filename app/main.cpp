#include "app/font_substitutes.h"
#include "app/qt_platform.h"
#include "app/windows.h"
#include "reader/form1_reader_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Hidden windows stay loaded; the window registry decides when the program ends.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();

    QtPlatform platform;
    Windows::the().setPlatform(&platform);
    QObject::connect(&Windows::the(), &Windows::lastWindowUnloaded, &app, &QCoreApplication::quit);

    // The reader lays itself out and loads the catalogue; its timer then shows both.
    Windows::the().form1();
    return app.exec();
}
