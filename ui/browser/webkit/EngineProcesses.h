#pragma once

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace zq {

// One of the engine's processes, held by a pidfd from the moment it was listed: a signal
// reaches that process or none, never another that was given its number meanwhile.
class EngineProcess {
public:
    EngineProcess(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}
    EngineProcess(EngineProcess&& other) noexcept;
    EngineProcess& operator=(EngineProcess&&) = delete;
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;
    ~EngineProcess();

    pid_t Pid() const { return pid_; }
    // False once it has ended: what was read of it under its number may be another's.
    bool Running() const;
    void Kill() const;

private:
    pid_t pid_;
    int pidfd_;
};

// Every process below this one: the web engine's network and web processes and the sandbox
// around them; not a copy of this one that has yet to start another program.
std::vector<EngineProcess> EngineProcesses();

// The processor time the engine's web processes have used so far (all of the engine's
// processes where none is known by name).
std::chrono::duration<double> WebProcessCpuTime();

}  // namespace zq
