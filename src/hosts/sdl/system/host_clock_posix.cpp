/*
 * Reads the monotonic clock for deadlines and the system clock for the time of day. On Linux the
 * sleep runs on the same clock as monotonic_now(), so a deadline reckoned from one suits the
 * other.
 */
#include "hosts/sdl/system/host_clock.h"

#include <time.h>

#include <chrono>
#include <thread>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace driftbox::platform {

Nanoseconds monotonic_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<Nanoseconds>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

void sleep_until_monotonic(Nanoseconds when) {
#if defined(__linux__)
    timespec until{};
    until.tv_sec = static_cast<time_t>(when / kNanosecondsPerSecond);
    until.tv_nsec = static_cast<long>(when % kNanosecondsPerSecond);
    // With an absolute deadline, time lost before the call does not lengthen the sleep, and a
    // moment already past returns at once.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
#else
    const Nanoseconds left = when - monotonic_now();
    if (left > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(left));
#endif
}

void tighten_timer_slack() {
#if defined(__linux__)
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
}

double local_seconds_since_midnight() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The tm holds whole seconds, so the rest is added back: 01:02:03.25 gives 3600 + 120 + 3 +
    // 0.25 = 3723.25.
    const auto whole = std::chrono::system_clock::from_time_t(seconds);
    const double fraction = std::chrono::duration<double>(now - whole).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace driftbox::platform
