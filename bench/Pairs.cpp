/*
 * Keeps the list of registered pairs and a single slot for what the running benchmark has set up.
 * Each pair becomes two benchmarks per ledger size, the baseline first, and the body receives a
 * Case whose key identifies its setup in the slot.
 */
#include "Pairs.h"

namespace {

std::vector<Pair>& registry()
{
    static std::vector<Pair> all;
    return all;
}

struct Kept {
    std::string key;
    std::shared_ptr<void> value;
};

Kept& keptNow()
{
    static Kept now;
    return now;
}

// Half a second of repeated runs steadies the fast operations; a slow one
// runs once.
void registerSide(const std::string& name, int rows, const Body& body)
{
    const Case c{rows, name + '/' + std::to_string(rows)};
    // Body and case are captured by value, because the benchmark runs long after this call has
    // returned.
    benchmark::RegisterBenchmark(name.c_str(), [body, c](benchmark::State& state) { body(state, c); })
        ->Arg(rows)
        ->MinTime(0.5)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

}

void registerPair(const Pair& pair, const Body& mavo, const Body& baseline)
{
    registry().push_back(pair);
    for (int rows : ledgerSizes) {
        registerSide(pair.name + "/base", rows, baseline);
        registerSide(pair.name + "/mavo", rows, mavo);
    }
}

const std::vector<Pair>& pairs()
{
    return registry();
}

std::shared_ptr<void>& keptSlot(const std::string& key)
{
    Kept& now = keptNow();
    if (now.key != key) {
        // The old value is destroyed before the caller, finding the slot empty, builds the new
        // one, so the two never exist together.
        now.value.reset();
        now.key = key;
    }
    return now.value;
}

void releaseKept()
{
    keptNow() = Kept();
}
