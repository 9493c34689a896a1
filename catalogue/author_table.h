#pragma once

#include "assets/picture_sizes.h"

#include <QString>
#include <QStringList>

// The authors whose portraits the catalogue shows: row k belongs to the portrait box Pk.
// Rows 0 to 22 are classic Bulgarian writers; row 23 is the folk tales.
// There is one row for each of the assets::PortraitCount portraits.
namespace authors {

const QStringList &authorTable();

// The row of an author, compared as exact text, or -1 for an author without a portrait.
int portraitIndex(const QString &author);

// Where portrait box Pk stands on the catalogue window, in twips; its picture's size is
// assets::PortraitSizes[k].
struct PortraitBox {
    int left, top, width, height;
};
const PortraitBox &portraitBox(int k);

} // namespace authors
