#include "ui/browser/webkit/EngineProcesses.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace zq {

namespace {

// The fields of /proc/PID/stat after the name, which may hold spaces and parentheses.
std::string StatFields(pid_t pid, std::string* name = nullptr) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 2 > line.size()) return {};
    if (name) *name = line.substr(open + 1, close - open - 1);
    return line.substr(close + 2);
}

pid_t ParentOf(pid_t pid) {
    std::istringstream fields(StatFields(pid));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

bool DescendsFromThisProcess(pid_t pid) {
    const pid_t self = ::getpid();
    for (int depth = 0; depth < 64 && pid > 1; ++depth) {
        pid = ParentOf(pid);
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

// From the children lists the kernel keeps for each thread: any of the engine's threads
// may have started a process.
std::vector<pid_t> ProcessesBelowFromChildrenLists() {
    std::vector<pid_t> found{::getpid()};
    for (std::size_t i = 0; i < found.size(); ++i) {
        std::error_code error;
        const std::string tasks = "/proc/" + std::to_string(found[i]) + "/task";
        for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
            std::ifstream children(task.path() / "children");
            for (pid_t child = 0; children >> child;) found.push_back(child);
        }
    }
    found.erase(found.begin());
    return found;
}

std::vector<pid_t> ProcessesBelowFromParents() {
    std::multimap<pid_t, pid_t> children;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            if (const pid_t pid = std::atoi(entry->d_name); pid > 0) children.emplace(ParentOf(pid), pid);
        }
        ::closedir(proc);
    }
    std::vector<pid_t> found{::getpid()};
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto [first, last] = children.equal_range(found[i]);
        for (auto child = first; child != last; ++child) found.push_back(child->second);
    }
    found.erase(found.begin());
    return found;
}

namespace {

// Called directly: Debian 12's C library declares its wrappers without C linkage for C++.
int PidfdOpen(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

bool PidfdSignal(int pidfd, int signal) {
    return ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
}

bool KernelListsChildren() {
    static const bool lists =
        ::access(("/proc/self/task/" + std::to_string(::getpid()) + "/children").c_str(), R_OK) == 0;
    return lists;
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
    for (const pid_t pid :
         KernelListsChildren() ? ProcessesBelowFromChildrenLists() : ProcessesBelowFromParents()) {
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
    static const double ticksPerSecond = static_cast<double>(::sysconf(_SC_CLK_TCK));
    double web = 0, all = 0;
    for (const EngineProcess& process : EngineProcesses()) {
        std::string name;
        // state ... with utime and stime the 14th and 15th fields of the whole line.
        std::istringstream fields(StatFields(process.Pid(), &name));
        std::string skipped;
        for (int field = 3; field < 14; ++field) fields >> skipped;
        unsigned long long user = 0, system = 0;
        if (!(fields >> user >> system) || !process.Running()) continue;
        const double seconds = static_cast<double>(user + system) / ticksPerSecond;
        all += seconds;
        if (name.rfind("WebKitWebProc", 0) == 0) web += seconds;
    }
    return std::chrono::duration<double>(web > 0 ? web : all);
}

}  // namespace zq
