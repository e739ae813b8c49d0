#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

namespace zq {

// How far the engine's processes may go before the memory watch looks again. Memory grows
// only as fast as a processor can touch it: a process that runs for no time takes no more.
// So the watch waits on each process's own processor time, not on the clock, and an idle
// page wakes nothing.
struct MemoryRoom {
    // What a page can take for each second of one process's own processor time: a script
    // filling arrays reached about 3 GB on the machine the tests run on.
    static constexpr double kFastestGrowthPerCpuSecond = 8e9;
    // Below this a share is too small to hold (the kernel checks processor time at each of
    // the process's ticks, some milliseconds apart): the engine is cut instead.
    static constexpr std::chrono::milliseconds kShortestBudget{1};

    // Of its own processor time, what each of `processes` may use before the next look, so
    // that all of them together stay within the limit; nothing when they must be cut now.
    static std::optional<std::chrono::nanoseconds> CpuBudget(std::size_t limitBytes,
                                                             std::size_t residentBytes,
                                                             std::size_t processes) {
        const double room = residentBytes < limitBytes ? double(limitBytes - residentBytes) : 0;
        const double seconds = room / kFastestGrowthPerCpuSecond / double(processes ? processes : 1);
        const std::chrono::duration<double> budget(seconds);
        if (budget < kShortestBudget) return std::nullopt;
        return std::chrono::duration_cast<std::chrono::nanoseconds>(budget);
    }
};

}  // namespace zq
