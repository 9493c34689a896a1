#pragma once

class QWidget;

// Window-manager hints that Qt has no flag for, set on X11 through Qt's own connection.
// A window type such as a splash or a tool window only implies "not in the taskbar", and
// taskbars differ in how they read it; the explicit state leaves no room for doubt.
// Elsewhere than on X11 (the offscreen platform of the tests, Wayland, Windows) it does nothing.
namespace x11hints {

// Adds "skip taskbar" and "skip pager" to the window's states. Call it while the window is not
// mapped, from showEvent(): Qt keeps the states it finds when it maps the window, and the window
// manager drops them again when the window is hidden, so each show must set them anew.
void keepOutOfTaskbar(QWidget *window);

// True when a window manager that follows the desktop standards (EWMH) runs on the display: it
// then decides where windows stand and keeps them on the screen, so window states must be asked
// of it instead of places off the screen.
bool windowManagerRuns();

} // namespace x11hints
