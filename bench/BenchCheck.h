#pragma once
// What every benchmark does with what it processed: a count or an output other than the one
// it claims stops the run with a message and a failing exit status, so that no time is ever
// printed for work that was not done.
#include <QElapsedTimer>

#include <algorithm>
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

// Milliseconds one run of `f` takes.
template <typename F> double Milisegundos(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// The best of `repeticiones` runs, for work short enough that one run is mostly noise.
template <typename F> double MejorMilisegundos(F&& f, int repeticiones = 3)
{
    double mejor = 1e18;
    for (int i = 0; i < repeticiones; ++i)
        mejor = std::min(mejor, Milisegundos(f));
    return mejor;
}
