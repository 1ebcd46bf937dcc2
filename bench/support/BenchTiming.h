#pragma once

#include <algorithm>
#include <chrono>

// The best of several runs, in seconds: the machine is shared, and the
// minimum is the figure that says what the code itself costs.
template<typename F>
double bestOf(int runs, F&& f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
