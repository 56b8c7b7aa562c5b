/*
 * Registers the benchmark groups, runs them inside one QApplication and reports through a
 * PairTable.
 */
#include <benchmark/benchmark.h>

#include <QApplication>

#include "Benchmarks.h"
#include "PairTable.h"
#include "Pairs.h"

int main(int argc, char** argv)
{
    // Must come before QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Takes the benchmark library's own flags out of argv.
    benchmark::Initialize(&argc, argv);
    registerStartUp();
    registerLoads();
    registerRegistrations();
    registerPreviews();
    registerSearches();
    registerRecalculations();
    registerSummary();
    registerCharts();
    registerCsv();
    registerStatements();
    registerGridEdit();
    registerKeys();
    registerCompletion();
    registerMemory();
    registerBackup();
    // Built after the register calls, from the pairs known by then.
    PairTable table(pairs());
    benchmark::RunSpecifiedBenchmarks(&table);
    // The last window goes before the application does.
    releaseKept();
    benchmark::Shutdown();
    return 0;
}
