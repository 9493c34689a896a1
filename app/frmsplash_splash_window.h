#pragma once

#include "app/form_window.h"

class QTimer;

// The splash window that stands on the screen while the program starts.
class frmSplash final : public FormWindow {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    QTimer *Timer2; // 2000 ms, on at creation: shows the reader, once.
};
