#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace zq {

// Keeps the web engine's processes (every process below this one: the network process,
// the web processes and the sandbox around them) under a memory limit, whatever a page
// does. A page's script can take gigabytes a second while the main loop is busy, so the
// watch has a thread of its own and ends the engine's processes itself. It looks again
// once any of them has used its share of processor time (MemoryRoom), when a page is on its
// way, and otherwise seldom: a page that sits still costs no wakeups.
class EngineMemoryWatch {
public:
    explicit EngineMemoryWatch(std::size_t limitBytes);
    ~EngineMemoryWatch();

    EngineMemoryWatch(const EngineMemoryWatch&) = delete;
    EngineMemoryWatch& operator=(const EngineMemoryWatch&) = delete;

    // True once the limit was reached and the engine's processes were ended. The watch
    // stops there: what the program shows next is its own.
    bool Cut() const { return cut_; }

    // A descriptor that becomes readable when the engine was cut, for the window's event
    // loop to wait on instead of asking again and again.
    int CutSignal() const { return cutSignal_; }

    // What the engine's processes held together at the last look.
    std::size_t Resident() const { return resident_; }

    // A page is on its way, perhaps in a new process: the watch lists them again now.
    void PageComing();

private:
    void Run();

    const std::size_t limit_;
    const int cutSignal_;
    const int wake_;
    std::atomic<bool> cut_ = false;
    std::atomic<bool> relist_ = false;
    std::atomic<bool> stopping_ = false;
    std::atomic<std::size_t> resident_ = 0;
    std::thread thread_;
};

}  // namespace zq
