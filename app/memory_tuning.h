#pragma once

// Text layout frees and takes again buffers of a few hundred KB for every page it measures.
// The C library would hand each freed buffer back to the system and fault it in again on the
// next page; keeping freed memory up to 1 MB makes a page cost the same deep in a paragraph as
// anywhere else. Call it first thing in main().
void keepLayoutMemory();
