#pragma once

#include <QStringList>

// Builds a catalogue of N rows in M author runs in a temporary folder, loads the catalogue
// window on it, rebuilds its lists and picks an author.
int runCatalogueBench(const QStringList &args);
