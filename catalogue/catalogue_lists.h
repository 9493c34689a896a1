#pragma once

#include "catalogue/catalogue_store.h"

#include <QStringList>
#include <QVector>

// What the catalogue's lists show, computed from the rows without moving the cursor and
// without writing. Every row is listed in stored order, whatever its title or author,
// except the trailing blank row; a table that holds only that row lists it as " / ".

// One run of consecutive rows with the same author.
struct AuthorRun {
    QString author;
    int firstRow; // counted from 1
};

struct WorksListing {
    QStringList entries; // "title / author"
    QVector<int> rows; // the row index (from 0) of each entry
};

struct CatalogueListing {
    WorksListing works;
    QVector<AuthorRun> authors;
};

QString worksEntry(const CatalogueEntry &entry);

// Rows that the lists take: all but a trailing blank row, unless it is the only one.
int listedRowCount(const CatalogueStore &store);

CatalogueListing listCatalogue(const CatalogueStore &store);

// The works of one author run: from its first row on, every row of that author, until a
// row of another author follows a match, or the table ends.
WorksListing listAuthorRun(const CatalogueStore &store, int firstRow, const QString &author);

// The title that a works-list text names: the text up to its first "/" less the
// character before it, or the whole text when it holds no "/".
QString titleFromWorksText(const QString &text);

// The first row with this title, or the last row when none has it.
int findWork(const CatalogueStore &store, const QString &title);
