/*
 * Turns the store's rows into list texts paired with row indexes, and a chosen text back into a
 * title and its row. The listings and the search share listedRowCount(), so they cover the same
 * rows. The firstRow of a run found by listCatalogue() is where listAuthorRun() can start.
 */
#include "catalogue/catalogue_lists.h"

QString worksEntry(const CatalogueEntry &entry) { return entry.Name + QStringLiteral(" / ") + entry.Number; }

int listedRowCount(const CatalogueStore &store)
{
    const int rows = store.rowCount();
    if (rows > 1 && store.row(rows - 1).isBlank())
        return rows - 1;
    return rows;
}

CatalogueListing listCatalogue(const CatalogueStore &store)
{
    CatalogueListing listing;
    const int rows = listedRowCount(store);
    listing.works.entries.reserve(rows);
    listing.works.rows.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        const CatalogueEntry &entry = store.row(i);
        listing.works.entries.append(worksEntry(entry));
        listing.works.rows.append(i);
        // Rows by A, A, B, A give runs at 1, 3 and 4: an author whose rows are not adjacent is
        // listed once for each run.
        if (i == 0 || store.row(i - 1).Number != entry.Number)
            listing.authors.append({ entry.Number, i + 1 });
    }
    return listing;
}

WorksListing listAuthorRun(const CatalogueStore &store, int firstRow, const QString &author)
{
    WorksListing listing;
    const int rows = listedRowCount(store);
    bool matched = false;
    for (int i = std::max(firstRow - 1, 0); i < rows; ++i) {
        const CatalogueEntry &entry = store.row(i);
        if (entry.Number == author) {
            listing.entries.append(worksEntry(entry));
            listing.rows.append(i);
            matched = true;
        } else if (matched) {
            break;
        }
    }
    return listing;
}

QString titleFromWorksText(const QString &text)
{
    const int slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return text;
    // In "Abc / X" the slash is at 4, so 3 characters stay; a leading slash gives an empty title.
    return text.left(std::max(slash - 1, 0));
}

int findWork(const CatalogueStore &store, const QString &title)
{
    const int rows = listedRowCount(store);
    for (int i = 0; i < rows; ++i) {
        if (store.row(i).Name == title)
            return i;
    }
    // Counts the trailing blank row that the search above leaves out; an empty table gives -1.
    return store.rowCount() - 1;
}
