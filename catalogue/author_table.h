#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// The authors whose portraits the catalogue shows: row k belongs to the portrait box Pk.
// Rows 0 to 22 are classic Bulgarian writers; row 23 is the folk tales.
namespace authors {

constexpr int PortraitCount = 24;

const QStringList &authorTable();

// The row of an author, compared as exact text, or -1 for an author without a portrait.
int portraitIndex(const QString &author);

// Where portrait box Pk stands on the catalogue window (twips) and its picture's size (pixels).
struct PortraitBox {
    int left, top, width, height;
    QSize picture;
};
const PortraitBox &portraitBox(int k);

} // namespace authors
