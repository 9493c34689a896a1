#include "app/frmsplash_splash_window.h"

#include <QTimer>

frmSplash::frmSplash(QWidget *parent)
    : FormWindow(parent)
    , Timer2(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
}
