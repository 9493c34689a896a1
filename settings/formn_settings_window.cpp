#include "settings/formn_settings_window.h"

FormN::FormN(QWidget *parent)
    : FormWindow(parent)
{
    setObjectName(QStringLiteral("FormN"));
}
