#pragma once

#include <cstdio>
#include <cstdlib>

// How a fuzzer says that an invariant broke: the reason on standard error, then an abort, which
// libFuzzer reports with the input that did it.
[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void check(bool condition, const char* what)
{
    if (!condition)
        fail(what);
}
