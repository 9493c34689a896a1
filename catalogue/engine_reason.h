#pragma once

#include <QString>

// Why the catalogue's database engine refused a change, as a reader understands it. The engine's
// result code (an extended one is fine) tells a full disk, a catalogue locked by another program,
// a read-only one and a damaged one; where the system refused the engine (a disk error, a file it
// could not open), the system's error names the reason. Any other refusal keeps the engine's own
// words after a Bulgarian sentence.
QString engineReason(int resultCode, int systemError, const QString &engineWords);
