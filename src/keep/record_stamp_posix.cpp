/*
 * Gets the current UTC stamp, its local form and the process number from POSIX calls, shifting
 * years and months to and from the offsets that tm uses.
 */
#include <time.h>
#include <unistd.h>

#include "keep/record_stamp.h"

namespace driftbox::platform {

namespace {

Stamp stamp_of(const tm& parts) {
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

}  // namespace

Stamp utc_now() {
    const time_t now = ::time(nullptr);
    tm parts{};
    ::gmtime_r(&now, &parts);
    return stamp_of(parts);
}

Stamp local_of(const Stamp& utc) {
    tm parts{};
    parts.tm_year = utc.year - 1900;
    parts.tm_mon = utc.month - 1;
    parts.tm_mday = utc.day;
    parts.tm_hour = utc.hour;
    parts.tm_min = utc.minute;
    parts.tm_sec = utc.second;
    // timegm reads the fields as UTC, where mktime would take them for local time.
    const time_t when = ::timegm(&parts);
    tm local{};
    ::localtime_r(&when, &local);
    return stamp_of(local);
}

long this_process() {
    return static_cast<long>(::getpid());
}

}  // namespace driftbox::platform
