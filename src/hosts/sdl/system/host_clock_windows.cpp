#include "hosts/sdl/system/host_clock.h"

#include <windows.h>

#include <chrono>
#include <ctime>

namespace driftbox::platform {

namespace {

// Windows 10's since 1803; MinGW's headers do not name it yet.
constexpr DWORD kHighResolutionTimer = 0x00000002;

LARGE_INTEGER counter_frequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency;
}

// A waitable timer of high resolution wakes within a fraction of a
// millisecond, where Sleep would round up to the system's tick. Older systems
// lack it and get an ordinary one.
HANDLE sleep_timer() {
    static const HANDLE timer = [] {
        HANDLE made =
            CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
        return made != nullptr ? made : CreateWaitableTimerW(nullptr, TRUE, nullptr);
    }();
    return timer;
}

}  // namespace

Nanoseconds monotonic_now() {
    static const LARGE_INTEGER frequency = counter_frequency();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    const Nanoseconds ticks = now.QuadPart;
    const Nanoseconds per_second = frequency.QuadPart;
    return ticks / per_second * kNanosecondsPerSecond +
           ticks % per_second * kNanosecondsPerSecond / per_second;
}

void sleep_until_monotonic(Nanoseconds when) {
    const Nanoseconds left = when - monotonic_now();
    if (left <= 0) return;
    HANDLE timer = sleep_timer();
    LARGE_INTEGER due{};
    due.QuadPart = -(left / 100);  // relative, in 100 ns units
    if (timer != nullptr && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
        WaitForSingleObject(timer, INFINITE);
        return;
    }
    Sleep(static_cast<DWORD>(left / 1'000'000));
}

void tighten_timer_slack() {
    // The system's tick at its finest, for SDL's event wait and for Sleep.
    timeBeginPeriod(1);
}

double local_seconds_since_midnight() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_s(&local, &seconds);
    const auto whole = std::chrono::system_clock::from_time_t(seconds);
    const double fraction = std::chrono::duration<double>(now - whole).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace driftbox::platform
