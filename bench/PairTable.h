#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Pairs.h"

// The memory of a loaded cursor: its benchmark and the counters it reports,
// in bytes per row.
namespace MemoryFigures {
inline constexpr const char* name = "cursorMemory";
inline constexpr int rows = 1'000'000;
inline constexpr int smallRows = 10'000;
inline constexpr const char* heldBytes = "heldBytes";
// The most a cursor on rows may hold beyond one on smallRows.
inline constexpr double growthLimitBytes = 20e6;
inline constexpr const char* held = "heldPerRow";
inline constexpr const char* peak = "peakPerRow";
inline constexpr const char* text = "textPerRow";
// The highest ratio of the memory held to the values' size as text.
inline constexpr double target = 2;
}

// No operation should take more than this many times as long at 1,000,000
// rows as at 100,000.
inline constexpr double growthLimit = 12;

// Google Benchmark's own lines as the runs go, then the pairs as tables: each
// operation in Mavo next to its baseline with their ratio and its target;
// how each grows from 100,000 to 1,000,000 rows; the memory of a loaded
// cursor; and what each side of each pair runs.
class PairTable : public benchmark::ConsoleReporter {
public:
    explicit PairTable(const std::vector<Pair>& pairs);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    // The median wall time of one iteration, in seconds.
    std::optional<double> seconds(const std::string& name, const std::string& side, int rows) const;
    void printRatios(std::ostream& out) const;
    void printGrowth(std::ostream& out) const;
    void printMemory(std::ostream& out) const;
    void printLegend(std::ostream& out) const;

    const std::vector<Pair>& pairs_;
    std::map<std::string, std::vector<double>> times_;
    benchmark::UserCounters memory_;
    benchmark::UserCounters smallMemory_;
};
