#include "ui/browser/webkit/EngineMemory.h"

#include "ui/browser/webkit/EngineProcesses.h"
#include "ui/browser/webkit/MemoryRoom.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zq {

namespace {

using namespace std::chrono_literals;

using Clock = std::chrono::steady_clock;

// Where a process's processor time cannot be waited on, the watch looks by the clock:
// never further apart than the time the fastest page takes to fill the room left (what
// four threads filling arrays reach on a desktop machine), nor closer than 10 ms.
constexpr double kFastestGrowthBytesPerSecond = 4e9;
constexpr auto kShortestInterval = 10ms;
constexpr auto kLongestInterval = 100ms;
// The engine starts processes for a new page, which the program is told of; otherwise the
// list of them is read again, and the watch looks, only this often.
constexpr auto kSeldomLook = 60s;
// Where the clock paces the looks, the list is read again once a second: a process that
// ended, or could not be held to a budget, is dropped by then.
constexpr auto kClockPacedList = 1s;
// Sent to the watch's own thread when a process has used its budget.
const int kBudgetSignal = SIGRTMIN + 4;

// A process's statm, kept open: each look is one read from its start, which the kernel
// answers afresh.
class Statm {
public:
    explicit Statm(pid_t pid)
        : fd_(::open(("/proc/" + std::to_string(pid) + "/statm").c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~Statm() {
        if (fd_ >= 0) ::close(fd_);
    }
    Statm(Statm&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Statm(const Statm&) = delete;
    Statm& operator=(const Statm&) = delete;
    Statm& operator=(Statm&&) = delete;

    // The second field: resident pages.
    std::size_t ResidentBytes() const {
        char text[128];
        const ssize_t length = fd_ < 0 ? -1 : ::pread(fd_, text, sizeof text - 1, 0);
        if (length <= 0) return 0;
        text[length] = '\0';
        char* rest = nullptr;
        std::strtoul(text, &rest, 10);
        return std::strtoul(rest, nullptr, 10) * kPageSize;
    }

private:
    static inline const std::size_t kPageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    int fd_;
};

// A timer on another process's processor time, which signals the watch's thread.
class CpuBudget {
public:
    CpuBudget(pid_t pid, pid_t watcher) {
        clockid_t clock;
        sigevent event{};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = kBudgetSignal;
        event._sigev_un._tid = watcher;
        armed_ = ::clock_getcpuclockid(pid, &clock) == 0 && ::timer_create(clock, &event, &timer_) == 0;
    }
    ~CpuBudget() {
        if (armed_) ::timer_delete(timer_);
    }
    CpuBudget(CpuBudget&& other) noexcept
        : timer_(other.timer_), armed_(std::exchange(other.armed_, false)) {}
    CpuBudget(const CpuBudget&) = delete;
    CpuBudget& operator=(const CpuBudget&) = delete;
    CpuBudget& operator=(CpuBudget&&) = delete;

    // From the process's time now; false where it cannot be held to it.
    bool Set(std::chrono::nanoseconds budget) {
        const auto seconds = std::chrono::floor<std::chrono::seconds>(budget);
        itimerspec spec{};
        spec.it_value = {static_cast<time_t>(seconds.count()), static_cast<long>((budget - seconds).count())};
        return armed_ && ::timer_settime(timer_, 0, &spec, nullptr) == 0;
    }

private:
    timer_t timer_{};
    bool armed_ = false;
};

void Signal(int fd) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = fd >= 0 ? ::write(fd, &one, sizeof one) : 0;
}

struct WatchedProcess {
    Statm statm;
    CpuBudget budget;
};

}  // namespace

EngineMemoryWatch::EngineMemoryWatch(std::size_t limitBytes)
    : limit_(limitBytes),
      cutSignal_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      thread_([this] { Run(); }) {}

EngineMemoryWatch::~EngineMemoryWatch() {
    stopping_ = true;
    Signal(wake_);
    thread_.join();
    if (cutSignal_ >= 0) ::close(cutSignal_);
    if (wake_ >= 0) ::close(wake_);
}

void EngineMemoryWatch::PageComing() {
    relist_ = true;
    Signal(wake_);
}

void EngineMemoryWatch::Run() {
    ::pthread_setname_np(::pthread_self(), "memory watch");
    // The budgets' signal is for this thread alone, taken from a descriptor, never handled.
    sigset_t budgetSignal;
    ::sigemptyset(&budgetSignal);
    ::sigaddset(&budgetSignal, kBudgetSignal);
    ::pthread_sigmask(SIG_BLOCK, &budgetSignal, nullptr);
    const int spent = ::signalfd(-1, &budgetSignal, SFD_CLOEXEC | SFD_NONBLOCK);
    const pid_t self = static_cast<pid_t>(::syscall(SYS_gettid));
    std::vector<WatchedProcess> engine;
    Clock::time_point listedAt;
    Clock::duration listHolds = kSeldomLook;
    Clock::duration wait = 0ms;
    for (;;) {
        pollfd events[] = {{wake_, POLLIN, 0}, {spent, POLLIN, 0}};
        ::poll(events, spent >= 0 ? 2 : 1,
               static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
        if (stopping_) break;
        std::uint64_t count;
        [[maybe_unused]] ssize_t read = ::read(wake_, &count, sizeof count);
        signalfd_siginfo info;
        while (spent >= 0 && ::read(spent, &info, sizeof info) == sizeof info) {
        }
        const Clock::time_point now = Clock::now();
        if (relist_.exchange(false) || engine.empty() || now - listedAt >= listHolds) {
            engine.clear();
            for (const EngineProcess& process : EngineProcesses()) {
                // Still running once its file is open: the file is that process's.
                Statm statm(process.Pid());
                if (process.Running()) engine.push_back({std::move(statm), CpuBudget(process.Pid(), self)});
            }
            listedAt = now;
        }
        std::size_t total = 0;
        for (const WatchedProcess& process : engine) total += process.statm.ResidentBytes();
        resident_ = total;
        const std::optional<std::chrono::nanoseconds> budget =
            MemoryRoom::CpuBudget(limit_, total, engine.size());
        if (!budget) {
            cut_ = true;  // before the engine can report its processes' end
            for (const EngineProcess& process : EngineProcesses()) process.Kill();
            Signal(cutSignal_);  // wakes the window's loop, which shows why the page went
            break;
        }
        // Without the descriptor no budget is heard of: the clock paces the looks. Where the
        // kernel cannot hold a process to its budget (one that has ended, or a kernel without
        // such timers), the clock paces them too.
        bool held = spent >= 0;
        for (WatchedProcess& process : engine) held = process.budget.Set(*budget) && held;
        listHolds = held ? Clock::duration(kSeldomLook) : Clock::duration(kClockPacedList);
        const double room = total < limit_ ? double(limit_ - total) : 0;
        wait = held ? Clock::duration(kSeldomLook)
                    : std::clamp(std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(room / kFastestGrowthBytesPerSecond)),
                                 Clock::duration(kShortestInterval), Clock::duration(kLongestInterval));
    }
    if (spent >= 0) ::close(spent);
}

}  // namespace zq
