#include "app/windows.h"

#include "app/form2_taskbar_window.h"
#include "app/frmsplash_splash_window.h"
#include "app/platform.h"
#include "app/restart_mark.h"
#include "app/x11_window_hints.h"
#include "catalogue/formb_catalogue_window.h"
#include "reader/form1_reader_window.h"
#include "settings/formn_settings_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>

Windows &Windows::the()
{
    static Windows windows;
    return windows;
}

Platform &Windows::platform() const
{
    Q_ASSERT(m_platform);
    return *m_platform;
}

frmSplash &Windows::splash() { return load<frmSplash>(WindowName::Splash); }
FormN &Windows::formN() { return load<FormN>(WindowName::Settings); }
Form2 &Windows::form2() { return load<Form2>(WindowName::Taskbar); }
Form1 &Windows::form1() { return load<Form1>(WindowName::Reader); }
FormB &Windows::formB() { return load<FormB>(WindowName::Catalogue); }

FormWindow &Windows::loadWindow(WindowName name)
{
    switch (name) {
    case WindowName::Splash: return splash();
    case WindowName::Reader: return form1();
    case WindowName::Catalogue: return formB();
    case WindowName::Settings: return formN();
    case WindowName::Taskbar: return form2();
    }
    Q_UNREACHABLE();
}

ReaderCalls &Windows::reader() { return form1(); }

ReaderCalls *Windows::loadedReader() const { return static_cast<Form1 *>(window(WindowName::Reader)); }

CatalogueCalls *Windows::catalogue() const { return static_cast<FormB *>(window(WindowName::Catalogue)); }

bool Windows::takeReloadRequest()
{
    const WindowName marked[] = { WindowName::Catalogue, WindowName::Settings };
    const bool requested = std::any_of(std::begin(marked), std::end(marked), [this](WindowName name) {
        const FormWindow *form = window(name);
        return form && form->isVisible() && form->reloadRequested();
    });
    if (!requested)
        return false;
    for (WindowName name : marked) {
        if (FormWindow *form = window(name))
            form->clearReloadMark();
    }
    for (WindowName name : marked) {
        if (FormWindow *form = window(name))
            form->hide();
    }
    return true;
}

bool Windows::catalogueNeedsRestart()
{
    CatalogueCalls *catalogue = this->catalogue();
    if (!catalogue || catalogue->showsRecord())
        return false;
    const Platform &platform = this->platform();
    // A start that follows a restart goes on as a normal start.
    const restartmark::Taken restarted
        = restartmark::takeRecent(platform.runtimeFolder(), platform.programFolder(), platform.now());
    if (!restarted.refusal.isEmpty()) {
        endProgram(restarted.refusal);
        return false;
    }
    if (restarted.recent)
        return false;
    unload(WindowName::Catalogue);
    return true;
}

bool Windows::startRelauncher()
{
    Platform &platform = this->platform();
    // REVO stands beside the executable, which for an installed program is not the program folder.
    const QString relauncher = QDir(platform.executableFolder()).filePath(QStringLiteral("REVO"));
    // Without the mark the next start would restart again, and so on without end.
    if (const QString failure
        = restartmark::record(platform.runtimeFolder(), platform.programFolder(), platform.now());
        !failure.isEmpty()) {
        endProgram(QStringLiteral("Програмата не може да се стартира отново. %1").arg(failure));
        return false;
    }
    // The relauncher waits before it starts the program again, so it is started while this program
    // still stands: a failure is told before anything is unloaded, since the last unload ends the
    // program and would close the message unread.
    if (platform.startProgram(relauncher))
        return true;
    restartmark::takeRecent(platform.runtimeFolder(), platform.programFolder(), platform.now());
    const QString why = QStringLiteral(
        "Програмата не може да се стартира отново: %1 липсва или не може да бъде стартиран.");
    endProgram(why.arg(relauncher));
    return false;
}

void Windows::unload(WindowName name) { unload(window(name)); }

void Windows::unload(FormWindow *window)
{
    if (!window)
        return;
    auto slot = std::find(m_windows.begin(), m_windows.end(), window);
    if (slot == m_windows.end())
        return;
    // Clear the slot first: an unload handler that unloads other windows, or this one
    // again, must find it gone.
    *slot = nullptr;
    // An unload handler may unload other windows; the end is told once, by the outermost unload.
    ++m_unloading;
    window->Form_Unload();
    --m_unloading;
    window->hide();
    window->deleteLater();
    if (m_unloading == 0
        && std::all_of(m_windows.begin(), m_windows.end(), [](const auto &w) { return w.isNull(); }))
        emit lastWindowUnloaded();
}

void Windows::unloadAll()
{
    for (WindowName name : { WindowName::Reader, WindowName::Catalogue, WindowName::Settings,
             WindowName::Splash, WindowName::Taskbar })
        unload(name);
}

QList<QPointer<QTimer>> Windows::standStill()
{
    // A message box runs an event loop of its own: a window's timer firing in it would go on with
    // the start (lay the book over the box and take all input), so every window stops and hides.
    QList<QPointer<QTimer>> stopped;
    for (FormWindow *window : m_windows) {
        if (!window)
            continue;
        for (QTimer *timer : window->findChildren<QTimer *>()) {
            if (timer->isActive())
                stopped.append(timer);
            timer->stop();
        }
        window->hide();
    }
    return stopped;
}

void Windows::endProgram(const QString &message)
{
    standStill();
    platform().messageBox(
        nullptr, QStringLiteral("Веларион"), message, MessageIcon::Critical, MessageButtons::Ok);
    platform().endProgram(1);
}

void Windows::tellDuringStart(const QString &message)
{
    const QList<QPointer<QTimer>> stopped = standStill();
    platform().messageBox(
        nullptr, QStringLiteral("Веларион"), message, MessageIcon::Warning, MessageButtons::Ok);
    for (const QPointer<QTimer> &timer : stopped) {
        if (timer)
            timer->start();
    }
}

void Windows::bringToFront()
{
    if (QWidget *box = QApplication::activeModalWidget()) {
        box->raise();
        box->activateWindow();
        return;
    }
    FormWindow *reader = window(WindowName::Reader);
    if (!reader)
        return; // still starting: the book comes up by itself
    if (isLoaded(WindowName::Taskbar))
        form2().bringReaderBack();
    if (!reader->isVisible())
        return; // its frame is still being laid out; it shows by itself
    reader->bringForward(); // minimised through its taskbar entry, it comes back too
    if (FormWindow *catalogue = window(WindowName::Catalogue); catalogue && catalogue->isVisible()) {
        catalogue->raise();
        catalogue->activateWindow();
    }
}

void FormWindow::bringForward()
{
    // A window minimised through its taskbar entry is brought back in the state it had before.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void FormWindow::centreOnScreen()
{
    // The client area is placed: the window system adds its frame only once the window is shown.
    const QSize screen = Windows::the().platform().screenSize();
    setGeometry(QRect(QPoint((screen.width() - width()) / 2, (screen.height() - height()) / 2), size()));
}

void FormWindow::showEvent(QShowEvent *event)
{
    if (windowType() == Qt::Tool)
        x11hints::keepOutOfTaskbar(this);
    // A window manager keeps a window above the one it belongs to, and keeps a full-screen book
    // over its panels while such a window has the keyboard; without this a click on the book
    // would bury the catalogue behind it, and the panel would cover the page numbers.
    const Windows &windows = Windows::the();
    const bool belongsToTheBook
        = this == windows.window(WindowName::Catalogue) || this == windows.window(WindowName::Settings);
    if (belongsToTheBook && x11hints::windowManagerRuns()) {
        if (FormWindow *reader = windows.window(WindowName::Reader)) {
            reader->winId(); // the book's own window, made before it first shows
            windowHandle()->setTransientParent(reader->windowHandle());
        }
    }
    QWidget::showEvent(event);
}

void FormWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    Windows::the().unload(this);
}
