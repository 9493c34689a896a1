#pragma once

#include "app/form_window.h"

// The settings window: typeface, type size and page colour of the reader.
class FormN final : public FormWindow {
    Q_OBJECT
public:
    explicit FormN(QWidget *parent = nullptr);
};
