/*
 * Reads CPU time, context switches, peak memory and the monotonic clock from Linux's own accounts.
 * Figures for the calling process and thread come from getrusage, those for other processes from
 * the text files under /proc. The usage counts are running totals, so a caller takes two readings
 * and subtracts the earlier one.
 */
#include "process_usage.h"

#include <dirent.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace driftbox::bench {

double cpu_seconds(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line)) return -1;
    // The command name may hold blanks; the fields after it are plain.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    // Steps over the bracket and the blank after it, so the stream begins at field 3. The last
    // bracket is the one sought because the name itself may hold one.
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    double ticks = 0;
    // Fields 3 onwards; utime and stime are fields 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number >= 14) ticks += std::stod(field);
    }
    // At 100 ticks a second, 250 ticks give 2.5 s.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

namespace {

Usage from_rusage(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    // Only voluntary switches are counted; being preempted is not a wakeup.
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw};
}

}  // namespace

Usage process_usage() {
    return from_rusage(RUSAGE_SELF);
}

Usage thread_usage() {
    return from_rusage(RUSAGE_THREAD);
}

Usage other_process_usage(pid_t pid) {
    Usage usage;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    // Both figures are -1 when the process has no readable task directory. A single thread that
    // ends during the walk merely adds nothing.
    if (dir == nullptr) return {-1, -1};
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const std::string task = tasks + "/" + entry->d_name;
        std::ifstream schedstat(task + "/schedstat");
        double on_cpu_ns = 0;
        // The first number in schedstat is the time spent on the CPU in nanoseconds, far finer
        // than clock ticks.
        if (schedstat >> on_cpu_ns) usage.cpu_seconds += on_cpu_ns / 1e9;
        std::ifstream status(task + "/status");
        std::string line;
        while (std::getline(status, line)) {
            // Matching at position 0 keeps out the nonvoluntary_ctxt_switches line, which contains
            // the same words.
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                usage.switches += std::stoll(line.substr(line.find(':') + 1));
            }
        }
    }
    closedir(dir);
    return usage;
}

double peak_resident_mb() {
    std::ifstream file("/proc/self/status");
    std::string line;
    while (std::getline(file, line)) {
        // The kernel gives units of 1024 bytes, so 50,000 becomes 51.2 MB; stod skips the leading
        // blanks and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0 / 1e6;
    }
    return -1;
}

long long monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

}  // namespace driftbox::bench
