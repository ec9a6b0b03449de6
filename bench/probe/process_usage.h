#pragma once

#include <sys/types.h>

namespace driftbox::bench {

// CPU time a process has used so far (user and system, all its threads), from
// /proc/PID/stat; negative when the process cannot be read. Whole clock ticks.
double cpu_seconds(pid_t pid);

// CPU time and wakeups: the times a thread went to sleep of its own accord
// (voluntary context switches), each ended by a wakeup.
struct Usage {
    double cpu_seconds = 0;
    long long switches = 0;
    Usage operator-(const Usage& earlier) const {
        return {cpu_seconds - earlier.cpu_seconds, switches - earlier.switches};
    }
};

// This whole process, threads that have ended included.
Usage process_usage();
// The calling thread alone.
Usage thread_usage();
// Another process's threads now living, from the scheduler's own counts.
Usage other_process_usage(pid_t pid);

// The process's peak resident set (VmHWM) in megabytes (10^6 bytes).
double peak_resident_mb();

// The monotonic clock in nanoseconds.
long long monotonic_ns();

}  // namespace driftbox::bench
