/*
 * Converts between the key repeat's text form and KeyRepeat's nanoseconds. Both directions go
 * through whole tenths, which hold the one decimal allowed exactly, so a rate survives the trip
 * there and back.
 */
#include "hosts/desktop/options/key_repeat.h"

#include <cmath>

namespace driftbox::platform {

namespace {

// Digits with at most one point, and at most one digit after it: tenths.
std::optional<int> tenths_of(std::string_view text) {
    // "15.5" gives 155 and "400" gives 4000. Only the first point splits the text; a second one
    // lands in the fraction, where it is too long or no digit.
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() || whole.size() > 4 || fraction.size() > 1 ||
        (point != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : whole) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    value *= 10;
    if (!fraction.empty()) {
        if (fraction[0] < '0' || fraction[0] > '9') return std::nullopt;
        value += fraction[0] - '0';
    }
    return value;
}

}  // namespace

std::optional<KeyRepeat> key_repeat_from_text(std::string_view text) {
    if (text == "desktop") return KeyRepeat{};
    if (text == "pc") return kPcKeyRepeat;
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view delay_text = text.substr(0, comma);
    const std::optional<int> delay = tenths_of(delay_text);
    const std::optional<int> rate = tenths_of(text.substr(comma + 1));
    // tenths_of would accept "400.5", but the delay must be whole milliseconds, hence the search
    // for a point. The limits are scaled to tenths; the lower rate limit also keeps zero out of
    // the division below.
    if (!delay || !rate || delay_text.find('.') != std::string_view::npos ||
        *delay < kShortestRepeatDelay * 10 || *delay > kLongestRepeatDelay * 10 ||
        *rate < kSlowestRepeatRate * 10 || *rate > kFastestRepeatRate * 10) {
        return std::nullopt;
    }
    KeyRepeat repeat;
    repeat.own = true;
    // A tenth of a millisecond is 100,000 ns, so "400" (4000 tenths) becomes 400,000,000. A rate
    // of 155 tenths becomes an interval of 64,516,129 ns.
    repeat.delay = static_cast<Nanoseconds>(*delay) * 100'000;
    repeat.interval = static_cast<Nanoseconds>(
        std::llround(10.0 * static_cast<double>(kNanosecondsPerSecond) / *rate));
    return repeat;
}

std::string key_repeat_text(const KeyRepeat& repeat) {
    if (!repeat.own) return "desktop";
    // "500,10.9" parses to the same values, so it comes back as "pc".
    if (repeat == kPcKeyRepeat) return "pc";
    // Rounding here undoes the rounding of the interval: 64,516,129 ns gives 155 again, written
    // "15.5". The interval must not be zero.
    const long long tenths = std::llround(10.0 * static_cast<double>(kNanosecondsPerSecond) /
                                          static_cast<double>(repeat.interval));
    std::string rate = std::to_string(tenths / 10);
    // Appended in two steps: GCC 12 warns (-Wrestrict) about "." + to_string, wrongly.
    if (tenths % 10 != 0) {
        rate += '.';
        rate += std::to_string(tenths % 10);
    }
    return std::to_string(repeat.delay / 1'000'000) + "," + rate;
}

}  // namespace driftbox::platform
