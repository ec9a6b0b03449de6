#pragma once

#include <sys/types.h>

namespace driftbox::bench {

// CPU time a process has used so far (user and system, all its threads), from
// /proc/PID/stat; negative when the process cannot be read.
double cpu_seconds(pid_t pid);

// The process's peak resident set (VmHWM) in megabytes (10^6 bytes).
double peak_resident_mb();

// The monotonic clock in nanoseconds.
long long monotonic_ns();

}  // namespace driftbox::bench
