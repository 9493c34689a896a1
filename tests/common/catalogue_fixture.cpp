#include "catalogue_fixture.h"

bool writeCatalogue(const QString &path, const QList<CatalogueEntry> &rows)
{
    auto created = CatalogueStore::create(path);
    if (!created.store)
        return false;
    for (const CatalogueEntry &row : rows) {
        created.store->AddNew();
        created.store->setField(CatalogueField::Name, row.Name);
        created.store->setField(CatalogueField::Number, row.Number);
        created.store->setField(CatalogueField::Avtor, row.Avtor);
        if (!created.store->Update())
            return false;
    }
    return true;
}

QList<CatalogueEntry> readCatalogue(const QString &path)
{
    QList<CatalogueEntry> rows;
    auto opened = CatalogueStore::open(path);
    if (!opened.store)
        return rows;
    for (int i = 0; i < opened.store->rowCount(); ++i)
        rows.append(opened.store->row(i));
    return rows;
}
