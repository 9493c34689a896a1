#include "app/frmsplash_splash_window.h"

#include "app/platform.h"
#include "app/windows.h"
#include "app/x11_window_hints.h"
#include "assets/asset_paths.h"
#include "reader/twips.h"

#include <QCloseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// 629 x 399 pixels: the picture is two rows taller, and those rows are cut off.
constexpr TwipSize ClientArea { 9435, 5985 };

} // namespace

frmSplash::frmSplash(QWidget *parent)
    : FormWindow(parent)
    , Timer2(new QTimer(this))
    , m_picture(QString(assets::Splash))
{
    setObjectName(QStringLiteral("frmSplash"));
    // A frameless tool window, like the reader and the catalogue: no border, no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(toPixels(ClientArea));
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(2000);
    connect(Timer2, &QTimer::timeout, this, &frmSplash::Timer2_Timer);
    Timer2->start();
}

void frmSplash::Form_Load() { centreOnScreen(); }

void frmSplash::Timer2_Timer()
{
    Timer2->stop();
    // The reader's load loads the catalogue, and the catalogue's load unloads this window. That
    // unload only schedules the deletion, so the rest of this handler still runs.
    FormWindow &reader = Windows::the().loadWindow(WindowName::Reader);
    // The reader's own timer shows it again once its frame is in place. Shown and hidden at once,
    // the book is never seen; a window manager would take the two as a window that came and went
    // while it still set the window up, and may leave it without its full-screen state or its
    // taskbar entry, so there the book waits for its timer.
    if (!x11hints::windowManagerRuns()) {
        reader.show();
        reader.hide();
    }
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void frmSplash::closeEvent(QCloseEvent *event)
{
    // A key press such as Alt+F4 must not end the start half way: only the catalogue's load
    // takes the splash away.
    event->ignore();
}
