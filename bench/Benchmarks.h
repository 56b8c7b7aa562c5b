#pragma once

// Each registers its pairs, in the order they run.
void registerStartUp();
void registerLoads();
void registerRegistrations();
void registerPreviews();
void registerSearches();
void registerRecalculations();
void registerSummary();
void registerCharts();
void registerCsv();
void registerStatements();
void registerGridEdit();
void registerKeys();
void registerCompletion();
void registerMemory();
void registerBackup();
