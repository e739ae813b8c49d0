#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zq {

// What /proc/PID/stat says of a process.
struct ProcessStat {
    std::string name;
    pid_t parent = 0;
    bool zombie = false;
    std::chrono::duration<double> cpu{0};  // its own processor time so far, user and system
};
std::optional<ProcessStat> ReadProcessStat(pid_t pid);

// The numbers of every process below root (Linux), for the engine module, the tests and the
// bench alike: from the children lists the kernel keeps for each thread, so that a process
// started by any thread is found, or, where the kernel keeps no such lists, from each
// process's parent. Both ways are kept, so that each can be checked against the other.
std::vector<pid_t> ProcessesBelow(pid_t root);
std::vector<pid_t> ProcessesBelowFromChildrenLists(pid_t root);
std::vector<pid_t> ProcessesBelowFromParents(pid_t root);

}  // namespace zq
