#pragma once

#include "catalogue/catalogue_store.h"

#include <QList>
#include <QString>

// Writes a catalogue file with the given rows (title, author, reading state) in order.
bool writeCatalogue(const QString &path, const QList<CatalogueEntry> &rows);
// Reads every row of a catalogue file, as a fresh open sees them.
QList<CatalogueEntry> readCatalogue(const QString &path);

// Runs one SQL statement on a catalogue file, binding each blob in order to its "?" as a BLOB;
// this writes what our store never would (old code-page bytes, triggers that refuse a change).
bool runSql(const QString &path, const char *sql, const QList<QByteArray> &blobs = {});

