#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the settings window offers: five typefaces, the whole sizes from 6 to 30 points, and the
// rule that the page text is set in whole points only (a chosen 10.5 becomes 10).
// It does not apply a choice: the settings window hands it to the reader.
namespace typechoices {

QStringList typefaces();
QStringList sizes();

// The whole points of a size, as the size list shows it: 14.25 reads "14".
QString sizeText(double points);

// The whole points of a chosen size, or nothing for one the page cannot be set in and a reading
// state could not keep: not a number, below 1 point or above 500.
std::optional<int> wholePoints(double points);

} // namespace typechoices
