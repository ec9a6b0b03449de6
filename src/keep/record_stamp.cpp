/*
 * Builds and takes apart the UTC stamp that begins a record's file name, and gives a shorter form
 * to the minute. Parsing goes by fixed places, which hold because two() pads each field after the
 * year.
 */
#include "keep/record_stamp.h"

namespace driftbox::platform {

namespace {

// Keeps the last two digits only: 7 gives "07".
std::string two(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

// Accepts no sign or blank; callers pass at most four characters, so the value cannot overflow.
std::optional<int> digits(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::string record_file_name(const Stamp& utc, long process, int sequence) {
    return std::to_string(utc.year) + two(utc.month) + two(utc.day) + "-" + two(utc.hour) +
           two(utc.minute) + two(utc.second) + "-" + std::to_string(process) + "-" +
           std::to_string(sequence) + std::string(kRecordSuffix);
}

// Sixteen characters reach just to the second dash; what follows it is not checked.
std::optional<Stamp> stamp_of_record(std::string_view name) {
    // YYYYMMDD-HHMMSS-...
    if (name.size() < 16 || name[8] != '-' || name[15] != '-') return std::nullopt;
    const auto year = digits(name.substr(0, 4));
    const auto month = digits(name.substr(4, 2));
    const auto day = digits(name.substr(6, 2));
    const auto hour = digits(name.substr(9, 2));
    const auto minute = digits(name.substr(11, 2));
    const auto second = digits(name.substr(13, 2));
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // A second of 60 is let through for leap seconds.
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 ||
        *second > 60) {
        return std::nullopt;
    }
    return Stamp{*year, *month, *day, *hour, *minute, *second};
}

std::string stamp_text(const Stamp& stamp) {
    return std::to_string(stamp.year) + "-" + two(stamp.month) + "-" + two(stamp.day) + " " +
           two(stamp.hour) + ":" + two(stamp.minute);
}

}  // namespace driftbox::platform
