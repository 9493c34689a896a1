#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The one entry libFuzzer calls; the replay main calls it the same way.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// A broken promise stops the run, so that libFuzzer keeps the input and the replay test fails
// in any build type (assert() would vanish under NDEBUG).
inline void fuzzRequire(bool holds, const char *promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "Broken: %s\n", promise);
    std::abort();
}
