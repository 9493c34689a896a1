#pragma once

#include <QByteArrayView>
#include <QString>

// The text of a Rich Text Format document, as one plain string. Paragraph marks and line
// breaks become "\n", tabs and table cells "\t"; \'hh is read in the document's code page
// (\ansicpgN, 1252 when not given) or in the code page of the current font's character set
// (\fcharset204: 1251), \uN in Unicode with its \ucN fallback characters skipped. A final
// paragraph mark with nothing after it belongs to the end of the document, as in a word
// processor, and gives no "\n"; RtfWriter relies on this to read back exactly what it wrote.
//
// It keeps no formatting: fonts, colours, styles, pictures, headers and footers, footnotes,
// field instructions, document information and every \* destination are skipped.
// Damaged input gives the text up to the damage and never fails: the reader ends at the end
// of the data or of the outermost group, takes linear time, and bounds its nesting depth.
// Code pages other than 1251 and 1252 are read as 1252, which keeps ASCII and most letters of
// Western text.
QString rtfToPlainText(QByteArrayView rtf);
