#pragma once

class QLabel;

// A window's reload mark: the caption of its hidden label, "Nov" while a reload of the pages
// waits for the reader, which clears it when it takes the next spread.
namespace reloadmark {
void set(QLabel &label);
bool isSet(const QLabel &label);
}
