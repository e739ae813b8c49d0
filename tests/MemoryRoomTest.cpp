#include "ui/browser/webkit/MemoryRoom.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kMB = 1024 * 1024;
constexpr std::size_t kLimit = 450 * kMB;

// What every process may spend, all of them at the fastest growth, fills at most the room.
TEST(MemoryRoom, TheProcessesTogetherCanTakeAtMostTheRoomLeftBeforeTheNextLook) {
    for (const std::size_t processes : {1u, 2u, 6u}) {
        for (const std::size_t resident : {0 * kMB, 200 * kMB, 400 * kMB}) {
            const auto budget = MemoryRoom::CpuBudget(kLimit, resident, processes);
            ASSERT_TRUE(budget) << processes << " processes, " << resident / kMB << " MB";
            const double reach = std::chrono::duration<double>(*budget).count() *
                                 MemoryRoom::kFastestGrowthPerCpuSecond * double(processes);
            EXPECT_LE(reach, double(kLimit - resident));
            EXPECT_GT(reach, 0.99 * double(kLimit - resident));
        }
    }
    // Closer to the limit, a shorter budget; no processes are counted as one.
    EXPECT_LT(*MemoryRoom::CpuBudget(kLimit, 400 * kMB, 1), *MemoryRoom::CpuBudget(kLimit, 200 * kMB, 1));
    EXPECT_EQ(MemoryRoom::CpuBudget(kLimit, 200 * kMB, 0), MemoryRoom::CpuBudget(kLimit, 200 * kMB, 1));
}

// Where the kernel could not hold the processes to a budget, the engine is cut, not let run.
TEST(MemoryRoom, TooLittleRoomLeftIsACut) {
    EXPECT_FALSE(MemoryRoom::CpuBudget(kLimit, kLimit, 1));
    EXPECT_FALSE(MemoryRoom::CpuBudget(kLimit, kLimit + 100 * kMB, 1));
    EXPECT_FALSE(
        MemoryRoom::CpuBudget(kLimit, kLimit - 4 * kMB, 1));  // under a millisecond at the fastest growth
    EXPECT_FALSE(MemoryRoom::CpuBudget(kLimit, kLimit - 40 * kMB, 6));
    EXPECT_TRUE(MemoryRoom::CpuBudget(kLimit, kLimit - 40 * kMB, 1));
}

}  // namespace
}  // namespace zq
