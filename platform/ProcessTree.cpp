/*
 * Reads Linux /proc to describe one process and to list every process descended from a root.
 * ReadProcessStat parses a single stat line. ProcessesBelow picks, once per run, between walking
 * the kernel's per-thread children files and building a parent-to-children map from every
 * process's stat. Both walks are breadth-first over a growing vector that starts with the root and
 * drops it before returning.
 */
#include "platform/ProcessTree.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace zq {

std::optional<ProcessStat> ReadProcessStat(pid_t pid) {
    // A process that has already gone leaves the line empty, so the search for '(' fails and
    // nothing is returned.
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(file, line);
    // pid (name) state parent ...: the name may hold spaces and parentheses.
    const auto open = line.find('('), close = line.rfind(')');
    // The name is taken between the first '(' and the last ')', and the fields start two past ')':
    // for "12 (a b) S 1 ..." the name is "a b" and the fields read "S 1 ...".
    if (open == std::string::npos || close == std::string::npos || close + 2 > line.size())
        return std::nullopt;
    ProcessStat stat;
    stat.name = line.substr(open + 1, close - open - 1);
    std::istringstream fields(line.substr(close + 2));
    std::string state, skipped;
    fields >> state >> stat.parent;
    stat.zombie = state == "Z";
    // utime and stime are the 14th and 15th fields of the whole line.
    for (int field = 5; field < 14; ++field) fields >> skipped;
    // Nine reads skip fields 5 to 13, leaving user and system ticks; cpu stays zero if they do not
    // parse. For example, 250 + 50 ticks at 100 per second give 3 seconds.
    unsigned long long user = 0, system = 0;
    if (fields >> user >> system) {
        static const double ticksPerSecond = static_cast<double>(::sysconf(_SC_CLK_TCK));
        stat.cpu = std::chrono::duration<double>(static_cast<double>(user + system) / ticksPerSecond);
    }
    return stat;
}

std::vector<pid_t> ProcessesBelowFromChildrenLists(pid_t root) {
    std::vector<pid_t> found{root};
    // found grows while it is walked, so each newly found child gets its own threads' lists read
    // in turn.
    for (std::size_t i = 0; i < found.size(); ++i) {
        std::error_code error;
        const std::string tasks = "/proc/" + std::to_string(found[i]) + "/task";
        // The error_code overload yields no entries when a process vanished mid-walk, instead of
        // throwing.
        for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
            std::ifstream children(task.path() / "children");
            for (pid_t child = 0; children >> child;) found.push_back(child);
        }
    }
    found.erase(found.begin());
    return found;
}

std::vector<pid_t> ProcessesBelowFromParents(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            // Names that are not numbers, such as "self", give 0 from atoi and are skipped.
            const pid_t pid = std::atoi(entry->d_name);
            if (pid <= 0) continue;
            if (const auto stat = ReadProcessStat(pid)) children.emplace(stat->parent, pid);
        }
        ::closedir(proc);
    }
    std::vector<pid_t> found{root};
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto [first, last] = children.equal_range(found[i]);
        for (auto child = first; child != last; ++child) found.push_back(child->second);
    }
    found.erase(found.begin());
    return found;
}

std::vector<pid_t> ProcessesBelow(pid_t root) {
    // The probe runs once; it reads the main thread's own file, whose task id equals the pid.
    static const bool listed =
        ::access(("/proc/self/task/" + std::to_string(::getpid()) + "/children").c_str(), R_OK) == 0;
    return listed ? ProcessesBelowFromChildrenLists(root) : ProcessesBelowFromParents(root);
}

}  // namespace zq
