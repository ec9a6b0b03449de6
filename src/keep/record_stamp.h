#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace driftbox::platform {

// A moment of the calendar, to the second.
struct Stamp {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const Stamp&) const = default;
};

// A record's file is named after the moment its game ended, in UTC, and the
// program that kept it: "20250112-140322-4711-1.session". The name alone is
// unique among programs running at once, and sorts by date.
inline constexpr std::string_view kRecordSuffix = ".session";
std::string record_file_name(const Stamp& utc, long process, int sequence);
// The moment in a record's name; none for a name the program did not give.
std::optional<Stamp> stamp_of_record(std::string_view name);
// "2025-01-12 14:03".
std::string stamp_text(const Stamp& stamp);

// The calendar as the system keeps it, and this program's number there.
Stamp utc_now();
Stamp local_of(const Stamp& utc);
long this_process();

}  // namespace driftbox::platform
