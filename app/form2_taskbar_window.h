#pragma once

#include "app/form_window.h"

// The taskbar window: off the screen, it stands for the hidden reader in the taskbar.
class Form2 final : public FormWindow {
    Q_OBJECT
public:
    explicit Form2(QWidget *parent = nullptr);
};
