#pragma once

#include <malloc.h>

// Blocks of the main arena and of the others, and blocks mapped on their own
// (the large arrays).
inline double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}
