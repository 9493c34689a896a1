#pragma once

// The windows ask for fonts by their classic names ("MS Sans Serif", "Courier"); this maps
// those names onto the metric-compatible Liberation faces installed with the program, so
// that captions fit their buttons as they were designed to.
void installFontSubstitutes();
