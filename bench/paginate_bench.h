#pragma once

#include <QStringList>

// Opens a text file as the reader's "open text file" command does and cuts its pages as the
// reader does, timing the load, the first spread and each page, next to `cat` of the same file.
// The hyphenation patterns are read first, on a thread, as the program reads them at start-up.
// With --verify it then checks every page in a real display pane and against the file's text
// (untimed), and measures how full its lines are and how many end in a hyphen. Book typography:
// justified and hyphenated.
//   paginate FILE --screen WxH --font NAME --size PT [--pages N|all] [--verify] [--typography book|plain]
int runPaginateBench(const QStringList &args);
