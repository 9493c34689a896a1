#pragma once

#include <QWidget>

// A window of the program: created once by the window registry, which runs its
// Form_Load() right after construction and its Form_Unload() when it is unloaded.
// Closing it with the window system's close box unloads it; hiding it keeps all state.
class FormWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void Form_Load() { }
    virtual void Form_Unload() { }

    // The window's reload mark is set: the reader is to number its pages again from the next
    // spread it takes. Only the catalogue and the settings window set one.
    virtual bool reloadRequested() const { return false; }
    virtual void clearReloadMark() { }

    // Shows the window above the others, with the keyboard.
    void bringForward();
    // Places the window's client area in the middle of the screen.
    void centreOnScreen();

protected:
    void closeEvent(QCloseEvent *event) override;
    // A tool window (the catalogue, the splash) stays out of the taskbar; the catalogue and the
    // settings window belong to the book.
    void showEvent(QShowEvent *event) override;
};
