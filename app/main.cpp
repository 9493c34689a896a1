#include "app/font_substitutes.h"
#include "app/qt_platform.h"
#include "app/windows.h"
#include "catalogue/formb_catalogue_window.h"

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

    // Until the reader window exists, the catalogue stands alone.
    FormB &catalogue = Windows::the().formB();
    catalogue.showBrowseButtons(Windows::the().readerShowsText());
    catalogue.show();
    return app.exec();
}
