#pragma once
// What every benchmark does with what it processed: a count or an output other than the one
// it claims stops the run with a message and a failing exit status, so that no time is ever
// printed for work that was not done.
#include <cstdio>
#include <cstdlib>

inline void BenchCheck(bool ok, const char* what)
{
    if (ok)
        return;
    std::fprintf(stderr, "BENCHMARK FAILED: %s\n", what);
    std::exit(1);
}

inline void BenchCheckCount(long long actual, long long expected, const char* what)
{
    if (actual == expected)
        return;
    std::fprintf(stderr, "BENCHMARK FAILED: %s: %lld instead of %lld\n", what, actual, expected);
    std::exit(1);
}
