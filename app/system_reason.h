#pragma once

#include <QString>

// A system error as a reader understands it: the reasons the program meets in Bulgarian, any
// other one after a Bulgarian sentence in the system's own words.
QString systemReason(int error);
