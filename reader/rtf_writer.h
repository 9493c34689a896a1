#pragma once

#include <QByteArray>
#include <QStringView>

// Writes plain text as a Rich Text Format document that word processors open: code page 1251,
// one Cyrillic Arial font, "\n" as paragraph marks, tabs as \tab, characters outside
// Windows-1251 (and control characters) as \uN with a "?" fallback. The output is 7-bit ASCII.
// rtfToPlainText() gives back exactly the text written, whatever it holds. It does not write
// formatting beyond the one font, nor files.
QByteArray plainTextToRtf(QStringView text);
