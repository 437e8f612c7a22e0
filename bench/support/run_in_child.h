#pragma once
// One benchmark run in a child process of its own, so that each run starts fresh (no warm caches, no memory
// kept from the run before) and the process's CPU and memory figures are the run's alone.

#include <sys/wait.h>
#include <unistd.h>

#include <type_traits>

namespace kestrova::bench {

// Runs `measure` in a forked child and brings back what it returns, which crosses a pipe as bytes; false when
// the child did not report.
template <class Measure, class Run>
bool RunInChild(Run measure, Measure* result) {
    static_assert(std::is_trivially_copyable_v<Measure>);
    int report[2];
    if (pipe(report) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        const Measure measured = measure();
        _exit(write(report[1], &measured, sizeof measured) == sizeof measured ? 0 : 1);
    }
    close(report[1]);
    const bool reported = child > 0 && read(report[0], result, sizeof *result) == sizeof *result;
    close(report[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return reported;
}

}  // namespace kestrova::bench
