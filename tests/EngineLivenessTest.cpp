#include "ui/browser/webkit/EngineLiveness.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace std::chrono_literals;
using Verdict = EngineLiveness::Verdict;

constexpr std::size_t kMB = 1024 * 1024;

// The engine `seconds` after the question, having used `cpu` of its own time since and
// holding `mb` megabytes.
EngineLiveness::Reading After(double seconds, double cpu, std::size_t mb = 200) {
    const EngineLiveness::Clock::time_point asked{};
    return {asked + std::chrono::duration_cast<EngineLiveness::Clock::duration>(
                        std::chrono::duration<double>(seconds)),
            std::chrono::duration<double>(cpu), mb * kMB};
}

EngineLiveness AskedAtZero() {
    EngineLiveness liveness;
    liveness.Asked(After(0, 0));
    return liveness;
}

TEST(EngineLiveness, ASlowPageIsWaitedForWhateverTheMachinesSpeed) {
    const EngineLiveness liveness = AskedAtZero();
    EXPECT_EQ(liveness.Judge(After(2, 2)), Verdict::Waiting);     // 2 s of script on a free core
    EXPECT_EQ(liveness.Judge(After(8, 2)), Verdict::Waiting);     // the same on a machine four times slower
    EXPECT_EQ(liveness.Judge(After(29, 9.5)), Verdict::Waiting);  // nearly 10 s of work, however long it took

    EngineLiveness answered = AskedAtZero();
    answered.Answered();
    EXPECT_EQ(answered.Judge(After(100, 100)), Verdict::Answering);
}

TEST(EngineLiveness, APageThatNeverYieldsIsStuckByItsWorkOrAtLastByTheClock) {
    const EngineLiveness liveness = AskedAtZero();
    EXPECT_EQ(liveness.Judge(After(10, 10)), Verdict::Stuck);   // a free core: 10 s of spinning
    EXPECT_EQ(liveness.Judge(After(30, 7.5)), Verdict::Stuck);  // a quarter of a core: the clock's limit
    EXPECT_EQ(liveness.Judge(After(30, 0)), Verdict::Stuck);    // blocked, not running at all
}

// The words do not depend on which rule, memory or liveness, comes first.
TEST(EngineLiveness, AStuckPageThatGrowsIsFillingMemoryAtAnySpeed) {
    const EngineLiveness liveness = AskedAtZero();
    EXPECT_EQ(liveness.Judge(After(10, 10, 200 + 65)), Verdict::FillingMemory);
    EXPECT_EQ(liveness.Judge(After(30, 7.5, 200 + 65)), Verdict::FillingMemory);
    EXPECT_EQ(liveness.Judge(After(10, 10, 200 + 63)), Verdict::Stuck);  // what any page holds as it settles
}

// Once settled, a page at work is asked every round; one that sits still only every sixth,
// so that a blocked page is still found.
TEST(EngineLiveness, ASettledPageIsAskedWhenItWorksAndNowAndThenWhenItSitsStill) {
    EngineLiveness liveness = AskedAtZero();
    liveness.Answered();
    EXPECT_TRUE(liveness.AskThisRound(After(10, 0.6)));  // a page that spins is asked at once
    liveness.Asked(After(10, 0.6));
    liveness.Answered();
    for (int round = 2; round <= 6; ++round)
        EXPECT_FALSE(liveness.AskThisRound(After(10 * round, 0.6 + 0.01 * round)));
    EXPECT_TRUE(liveness.AskThisRound(After(70, 0.7)));
    liveness.Asked(After(70, 0.7));
    // Judged by the same rule as ever once asked: a page blocked since is stuck 30 s on.
    EXPECT_EQ(liveness.Judge(After(100, 0.7)), Verdict::Stuck);
}

}  // namespace
}  // namespace zq
