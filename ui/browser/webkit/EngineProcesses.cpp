#include "ui/browser/webkit/EngineProcesses.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "platform/ProcessTree.h"

namespace zq {

namespace {

bool DescendsFromThisProcess(pid_t pid) {
    const pid_t self = ::getpid();
    for (int depth = 0; depth < 64 && pid > 1; ++depth) {
        const auto stat = ReadProcessStat(pid);
        if (!stat) return false;
        pid = stat->parent;
        if (pid == self) return true;
    }
    return false;
}

// A process running `program`, this process's own file: a copy of this process on its way to
// start another program (between fork and exec). It is not the engine's, and its resident
// size is this process's own, which would count the window's process against the engine's
// memory (a sanitized build's copy alone is over the engine's limit).
bool RunsProgram(pid_t pid, const struct stat& program) {
    struct stat other = {};
    return ::stat(("/proc/" + std::to_string(pid) + "/exe").c_str(), &other) == 0 &&
           other.st_dev == program.st_dev && other.st_ino == program.st_ino;
}

}  // namespace

namespace {

// Called directly: Debian 12's C library declares its wrappers without C linkage for C++.
int PidfdOpen(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

bool PidfdSignal(int pidfd, int signal) {
    return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
}

}  // namespace

EngineProcess::EngineProcess(EngineProcess&& other) noexcept
    : pid_(other.pid_), pidfd_(std::exchange(other.pidfd_, -1)) {}

EngineProcess::~EngineProcess() {
    if (pidfd_ >= 0) ::close(pidfd_);
}

bool EngineProcess::Running() const { return PidfdSignal(pidfd_, 0); }

void EngineProcess::Kill() const { PidfdSignal(pidfd_, SIGKILL); }

std::vector<EngineProcess> EngineProcesses() {
    struct stat self = {};
    const bool knowsSelf = ::stat("/proc/self/exe", &self) == 0;
    std::vector<EngineProcess> engine;
    for (const pid_t pid : ProcessesBelow(::getpid())) {
        if (knowsSelf && RunsProgram(pid, self)) continue;
        // Held first, then checked: a number reused between the listing and the pidfd names
        // a process that is not below this one.
        const int pidfd = PidfdOpen(pid);
        if (pidfd < 0) continue;
        EngineProcess process(pid, pidfd);
        if (DescendsFromThisProcess(pid)) engine.push_back(std::move(process));
    }
    return engine;
}

std::chrono::duration<double> WebProcessCpuTime() {
    std::chrono::duration<double> web{0}, all{0};
    for (const EngineProcess& process : EngineProcesses()) {
        const auto stat = ReadProcessStat(process.Pid());
        if (!stat || !process.Running()) continue;
        all += stat->cpu;
        if (stat->name.rfind("WebKitWebProc", 0) == 0) web += stat->cpu;
    }
    return web.count() > 0 ? web : all;
}

}  // namespace zq
