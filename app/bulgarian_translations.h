#pragma once

class QCoreApplication;

// Makes Qt's own texts (the standard buttons of message boxes, the colour, font and file
// choosers) speak Bulgarian, like the program's own texts, whatever the user's locale is.
// It loads the translations that Qt ships (Debian: qt6-translations-l10n) and does not touch the
// locale, which still decides number formats. Returns false when they are not installed; the
// program then runs on with Qt's English texts.
bool installBulgarianTranslations(QCoreApplication &application);
