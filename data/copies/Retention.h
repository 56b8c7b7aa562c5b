#pragma once

#include <vector>

#include <QtGlobal>

// How many of the ledger's copies are kept, given their sizes newest first:
// the newest 20, fewer where together they would take more than 1 GiB, but
// never fewer than the newest 3, however large.
int copiesToKeep(const std::vector<qint64>& sizesNewestFirst);
