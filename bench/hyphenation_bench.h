#pragma once

#include <QStringList>

// The cost of finding a text's break points and building its laid-out spans with soft hyphens,
// in windows of the size the page cutter lays out, per MB of the file.
//   hyphenate FILE
int runHyphenationBench(const QStringList &args);
