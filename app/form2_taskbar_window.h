#pragma once

#include "app/form_window.h"

class QLabel;

// The taskbar window: a small window off the screen whose taskbar entry stands for the hidden
// reader. A window manager keeps windows on the screen, so where one runs the window is shown
// minimised instead: all the user sees of it is still its taskbar entry. Minimising, restoring or activating
// that entry brings the reader back and hides this window again. It never touches the reader's pages: it only
// shows the reader and raises it. Closing it while the reader is hidden brings the reader back too, so the
// program is never left without a window the user can reach.
class Form2 final : public FormWindow {
    Q_OBJECT
public:
    explicit Form2(QWidget *parent = nullptr);

    void Form_Load() override; // The toggle starts at 1.
    // Shows the window for the hidden reader: off the screen, or minimised under a window manager.
    void standIn();
    void Form_Resize(); // On every size change: a hidden reader comes back, this window hides.
    void Form_GotFocus(); // On activation with the toggle at -1: minimise, which brings the reader back.
    // Brings a hidden reader back and hides this window; with the reader on show, does nothing.
    void bringReaderBack();

    QLabel *Label1; // Shows RestoreToggle; never seen, as the window is off the screen.
    qint16 RestoreToggle = 1; // 1 or -1; changes sign each time a size change brings the reader back.

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void placeControls();
    void showToggle();
    // The reader, when it is loaded and hidden; otherwise null.
    FormWindow *hiddenReader() const;
    void bringBack(FormWindow *reader);
};
