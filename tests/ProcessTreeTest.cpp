#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "platform/ProcessTree.h"

namespace zq {
namespace {

std::vector<pid_t> Sorted(std::vector<pid_t> pids) {
    std::sort(pids.begin(), pids.end());
    return pids;
}

// Two processes below this one, both past their start: running sleep.
bool TwoSleeping() {
    for (int tries = 0; tries < 1000; ++tries) {
        const std::vector<pid_t> below = ProcessesBelow(::getpid());
        if (below.size() == 2 && std::all_of(below.begin(), below.end(), [](pid_t pid) {
                const auto stat = ReadProcessStat(pid);
                return stat && stat->name == "sleep";
            })) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A process started by a thread other than the main one, and its own child: both found,
// the same by either of the kernel's lists, with their names.
TEST(ProcessTree, FindsWhatAnyThreadStartedAndItsChildrenBothWays) {
    // The thread stays while the tree is read: a thread that ends hands its children to another.
    std::promise<pid_t> started;
    std::promise<void> done;
    std::thread starter([&] {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            if (::fork() == 0) ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
            ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        started.set_value(pid);
        done.get_future().wait();
    });
    struct Joined {
        std::promise<void>& done;
        std::thread& starter;
        ~Joined() {
            done.set_value();
            starter.join();
        }
    } joined{done, starter};
    const pid_t child = started.get_future().get();
    ASSERT_GT(child, 0);
    struct Reaped {
        pid_t group;
        ~Reaped() {
            ::kill(-group, SIGKILL);
            ::waitpid(group, nullptr, 0);
        }
    } reaped{child};
    ASSERT_TRUE(TwoSleeping());
    const std::vector<pid_t> below = Sorted(ProcessesBelowFromChildrenLists(::getpid()));
    EXPECT_EQ(below, Sorted(ProcessesBelowFromParents(::getpid())));
    EXPECT_NE(std::find(below.begin(), below.end(), child), below.end());
    EXPECT_EQ(below.size(), 2u);
}

}  // namespace
}  // namespace zq
