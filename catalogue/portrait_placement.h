#pragma once

#include <QList>
#include <QRect>

// Where an author's portrait stands on the catalogue window. A portrait whose box would cover
// one of the controls the user needs is shrunk, keeping its shape, its top edge and its right
// edge, until it stands clear of every one of them by the margin; any other portrait keeps its box.
// It knows neither the controls nor the pictures: the window passes their rectangles (pixels).
QRect placePortrait(const QRect &box, const QList<QRect> &keepClear, int margin);
