/*
 * Gets the current UTC stamp, its local form and the process number from Windows; SYSTEMTIME
 * counts years and months as Stamp does, so nothing is shifted.
 */
#include <windows.h>

#include "keep/record_stamp.h"

namespace driftbox::platform {

namespace {

Stamp stamp_of(const SYSTEMTIME& parts) {
    return {parts.wYear, parts.wMonth, parts.wDay, parts.wHour, parts.wMinute, parts.wSecond};
}

}  // namespace

Stamp utc_now() {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    return stamp_of(now);
}

Stamp local_of(const Stamp& utc) {
    SYSTEMTIME parts{};
    parts.wYear = static_cast<WORD>(utc.year);
    parts.wMonth = static_cast<WORD>(utc.month);
    parts.wDay = static_cast<WORD>(utc.day);
    parts.wHour = static_cast<WORD>(utc.hour);
    parts.wMinute = static_cast<WORD>(utc.minute);
    parts.wSecond = static_cast<WORD>(utc.second);
    SYSTEMTIME local{};
    // A null zone means the system's current one. If the conversion fails, the UTC stamp comes
    // back unchanged.
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &parts, &local)) return utc;
    return stamp_of(local);
}

long this_process() {
    return static_cast<long>(GetCurrentProcessId());
}

}  // namespace driftbox::platform
