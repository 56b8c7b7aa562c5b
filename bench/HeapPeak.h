#pragma once

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

// Blocks of the main arena and of the others, and blocks mapped on their own
// (the large arrays).
inline double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// The highest heap in use while it watches, sampled from a thread of its own.
class HeapPeak {
public:
    HeapPeak() : peak_(heapInUse()), sampler_([this] { sample(); }) {}
    ~HeapPeak() { stop(); }
    HeapPeak(const HeapPeak&) = delete;
    HeapPeak& operator=(const HeapPeak&) = delete;

    double stop()
    {
        if (sampler_.joinable()) {
            done_ = true;
            sampler_.join();
        }
        return peak_;
    }

private:
    void sample()
    {
        using namespace std::chrono_literals;
        while (!done_) {
            peak_ = std::max(peak_.load(), heapInUse());
            std::this_thread::sleep_for(100us);
        }
        peak_ = std::max(peak_.load(), heapInUse());
    }

    std::atomic<bool> done_ = false;
    std::atomic<double> peak_;
    std::thread sampler_;
};
