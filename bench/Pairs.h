#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

// The ledger sizes every operation runs at, and the one its target is for.
inline constexpr int ledgerSizes[] = {10'000, 100'000, 1'000'000};
inline constexpr int targetRows = 100'000;

// One operation of the program measured next to a baseline doing the same
// work, at every ledger size, in the same run.
struct Pair {
    std::string name;
    std::string mavo;      // what the program's side runs
    std::string baseline;  // what its baseline runs
    double target = 0;     // the highest ratio of the two at targetAt; 0 for none
    int targetAt = targetRows;
};

// The benchmark of one side of a pair at one size; the key names what it
// keeps between the calls of the benchmark.
struct Case {
    int rows;
    std::string key;
};

using Body = std::function<void(benchmark::State&, const Case&)>;

// Registers "name/base/rows" and "name/mavo/rows" for every ledger size, timed
// by the wall clock.
void registerPair(const Pair& pair, const Body& mavo, const Body& baseline);
const std::vector<Pair>& pairs();

// Google Benchmark calls a benchmark several times while it settles on the
// number of iterations, and a window on a large ledger takes seconds to open.
// What a benchmark sets up is therefore kept over those calls, and let go,
// with the file lock it may hold, before the next benchmark sets up its own.
std::shared_ptr<void>& keptSlot(const std::string& key);
void releaseKept();

template <class T, class... Args>
T& kept(const Case& c, Args&&... args)
{
    std::shared_ptr<void>& slot = keptSlot(c.key);
    if (!slot)
        slot = std::make_shared<T>(std::forward<Args>(args)...);
    return *static_cast<T*>(slot.get());
}
