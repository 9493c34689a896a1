#pragma once

#include <QString>

// A system error as a reader understands it: the reasons the program meets in Bulgarian, any
// other one after a Bulgarian sentence in the system's own words.
QString systemReason(int error);

// The same for a failure that Qt reports only in words (QFile, QSaveFile: their errorString()).
// Qt words a system error as qt_error_string(errno) does, so the words are matched back to the
// error they came from; Qt's own words for a final name that is a folder or a file that may not
// be written count as those errors. Anything else stays in its words after a Bulgarian sentence.
QString systemReasonFromText(const QString &systemText);
