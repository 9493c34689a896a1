/*
 * Keeps a flag in a label's own text.
 */
#include "app/reload_mark.h"

#include <QLabel>

namespace {
const QString Mark = QStringLiteral("Nov");
}

void reloadmark::set(QLabel &label) { label.setText(Mark); }

// The match is exact, so other text means unset.
bool reloadmark::isSet(const QLabel &label) { return label.text() == Mark; }
