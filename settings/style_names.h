#pragma once

#include <QString>

// The names of a face's styles as the font chooser shows them: in the user's language where Qt's
// translations have the words. A face names its own styles ("Bold Italic", "Book", "Condensed
// Bold"), and Qt translates only the names it composes itself ("Bold", "Italic", "Normal"...), so
// a face's name is shown word by word in Qt's words, and a word Qt has none for stays as it is.
// Only what is shown changes: the chooser still finds a style by the face's own name.
namespace stylenames {

QString shown(const QString &faceStyle);

} // namespace stylenames
