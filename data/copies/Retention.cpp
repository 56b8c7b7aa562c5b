/*
 * Adds each size before judging its copy: of copies of 100 MiB ten are kept, as the eleventh
 * passes 1 GiB.
 */
#include "Retention.h"

int copiesToKeep(const std::vector<qint64>& sizesNewestFirst)
{
    constexpr int most = 20;
    constexpr int least = 3;
    constexpr qint64 room = qint64(1) << 30;
    qint64 taken = 0;
    int kept = 0;
    for (const qint64 size : sizesNewestFirst) {
        taken += size;
        if (kept == most || (kept >= least && taken > room))
            break;
        ++kept;
    }
    return kept;
}
