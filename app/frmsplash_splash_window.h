#pragma once

#include "app/form_window.h"

#include <QPixmap>

class QTimer;

// The splash window: the program's title picture, centred on the screen while the program starts.
// Its one timer starts the chain of window loads: the reader, which loads the catalogue, whose
// load takes the splash away. It takes no input: no click, key or close request changes anything.
class frmSplash final : public FormWindow {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    void Form_Load() override; // Centres the window on the screen.
    void Timer2_Timer(); // Loads the reader (and with it the catalogue), then leaves the reader hidden.

    QTimer *Timer2; // 2000 ms, on at creation: shows the reader, once.

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPixmap m_picture;
};
