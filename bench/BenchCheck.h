#pragma once
// What every benchmark does with what it processed: a count or an output other than the one
// it claims stops the run with a message and a failing exit status, so that no time is ever
// printed for work that was not done.
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

// Every round of a road: its best, its first (a heap not yet grown, cold caches) and, set
// against a baseline's rounds run beside it, the median of the rounds' own ratios.
struct TRondas {
    std::vector<double> Ms;
    void Anotar(double ms) { Ms.push_back(ms); }
    double Mejor() const { return Ms.empty() ? 0 : *std::min_element(Ms.begin(), Ms.end()); }
    double Primera() const { return Ms.empty() ? 0 : Ms.front(); }
};

// The median over the rounds of camino[i] / base[i], each pair run one after the other. This
// machine's cores change speed by up to half for stretches of a fraction of a second (a bare
// arithmetic loop shows it), so the best of each road may set a baseline caught in a fast
// stretch against a road that never was; the two runs of one round share the stretch.
inline double MedianaProporcion(const TRondas& camino, const TRondas& base)
{
    std::vector<double> r;
    for (size_t i = 0; i < std::min(camino.Ms.size(), base.Ms.size()); ++i)
        r.push_back(camino.Ms[i] / base.Ms[i]);
    if (r.empty())
        return 0;
    std::sort(r.begin(), r.end());
    const size_t m = r.size() / 2;
    return r.size() % 2 ? r[m] : (r[m - 1] + r[m]) / 2;
}
