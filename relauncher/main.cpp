#include "relauncher/revo_window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The window says when REVO ends and with which exit code; a tool window would not end it anyway.
    QApplication::setQuitOnLastWindowClosed(false);

    REVO window;
    QObject::connect(&window, &REVO::ended, &app, &QCoreApplication::exit);
    window.show();
    return app.exec();
}
