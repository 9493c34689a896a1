#include "app/form2_taskbar_window.h"

Form2::Form2(QWidget *parent)
    : FormWindow(parent)
{
    setObjectName(QStringLiteral("Form2"));
}
