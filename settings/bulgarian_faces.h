#pragma once

#include <QString>
#include <QStringList>

class QRawFont;

// Which installed faces can set a Bulgarian book. The font chooser offers only these, so that a
// face chosen there never draws the text in another face's letters or in empty boxes.
// Fontconfig calls a face Cyrillic when it covers Russian; Bulgarian also needs Ѝ and ѝ, and a
// face may claim the script while lacking letters, so every letter is looked up in the face
// itself. It reads the font database and the faces' character maps; it shows nothing.
namespace bulgarianfaces {

// The thirty letters of the alphabet, capital and small, with Ѝ and ѝ.
QString alphabet();

// A line that shows every letter of the alphabet, for the chooser's preview.
QString sample();

// Whether the face itself draws every letter of the alphabet.
bool drawsAlphabet(const QRawFont &face);

// The families of the font database whose regular face draws every letter, in the database's order.
QStringList families();

} // namespace bulgarianfaces
