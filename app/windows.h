#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <array>

#include "app/form_window.h"

class Form1;
class Form2;
class FormB;
class FormN;
class frmSplash;
class Platform;
class QTimer;
class CatalogueCalls;
class ReaderCalls;

enum class WindowName { Splash, Reader, Catalogue, Settings, Taskbar };

// The one global: the program's named windows, each a single instance.
// Asking for a window that is not loaded creates it and runs its Form_Load(); unloading
// a window that is not loaded does nothing; a hidden window keeps its state. When the
// last loaded window is unloaded, lastWindowUnloaded() is emitted and the process ends.
class Windows final : public QObject {
    Q_OBJECT
public:
    static Windows &the();

    void setPlatform(Platform *platform) { m_platform = platform; }
    Platform &platform() const;

    // Each window, loaded on first use.
    frmSplash &splash();
    Form1 &form1();
    FormB &formB();
    FormN &formN();
    Form2 &form2();

    // The window of that name, loaded on first use, for what every window offers.
    FormWindow &loadWindow(WindowName name);
    // The calls the reader and the catalogue offer the other windows: the reader is loaded on
    // first use; the catalogue only when it is loaded, else nothing.
    ReaderCalls &reader();
    ReaderCalls *loadedReader() const;
    CatalogueCalls *catalogue() const;

    // A reload of the pages asked by the catalogue or the settings window while on show: the
    // marks of both are cleared and both windows hidden, for the reader to start numbering again.
    bool takeReloadRequest();
    // The catalogue, just loaded, could not show a record, which a restart may mend: true, with
    // the catalogue unloaded, unless this start follows a restart (one restart in a row at most).
    bool catalogueNeedsRestart();
    // Starts the relauncher, which starts the program again once this one has ended. A failure
    // is told and ends the program; false then.
    bool startRelauncher();

    bool isLoaded(WindowName name) const { return window(name) != nullptr; }
    FormWindow *window(WindowName name) const { return m_windows[index(name)]; }
    void unload(WindowName name);
    void unload(FormWindow *window);
    // Unloads every window in closing order, the reader first; tests call it between cases.
    void unloadAll();

    // Shows a clear message for a failure the program cannot go on from, then ends it with a
    // non-zero status. Nothing of the program runs or shows while the message is on screen.
    void endProgram(const QString &message);
    // Shows a clear message for a failure that the start goes on from, as a failing start shows
    // its own: nothing of the program runs or shows while it is on screen. Afterwards the stopped
    // timers run again, so the start goes on; the windows it hid come up as the start shows them.
    void tellDuringStart(const QString &message);

    // What a second start of the program asks of this one: the reader comes to the front, with
    // the catalogue before it when that is open; a box waiting for an answer stays in front of all.
    void bringToFront();

signals:
    void lastWindowUnloaded();

private:
    template <class W> W &load(WindowName name)
    {
        auto &slot = m_windows[index(name)];
        if (!slot) {
            auto *window = new W;
            slot = window;
            window->Form_Load();
        }
        return *static_cast<W *>(slot.data());
    }
    static std::size_t index(WindowName name) { return static_cast<std::size_t>(name); }
    // Stops every window's timers and hides every window, for a message box's own event loop;
    // gives the timers that were running.
    QList<QPointer<QTimer>> standStill();

    std::array<QPointer<FormWindow>, 5> m_windows;
    Platform *m_platform = nullptr;
    int m_unloading = 0; // unload handlers running now
};
