/*
 * Compares two dotted versions number by number from the left, so that 1.10 comes after 1.9 where
 * plain text order would say otherwise. If either one is malformed, the answer is false.
 */
#include "session/program_version.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace driftbox::platform {

namespace {

// "1.10.2" as {1, 10, 2}; nothing for a version that is not dotted numbers.
std::optional<std::vector<std::uint32_t>> numbers_of(std::string_view version) {
    std::vector<std::uint32_t> numbers;
    std::uint64_t number = 0;
    int digits = 0;
    // Runs one step past the end, so that the last number is stored by the same branch as one
    // before a dot.
    for (std::size_t i = 0; i <= version.size(); ++i) {
        if (i == version.size() || version[i] == '.') {
            // Refuses empty parts, as in "", "1..2" and "1.".
            if (digits == 0) return std::nullopt;
            numbers.push_back(static_cast<std::uint32_t>(number));
            number = 0;
            digits = 0;
        } else if (version[i] >= '0' && version[i] <= '9' && digits < 9) {
            // At most nine digits get here, so the largest number, 999999999, fits 32 bits.
            number = number * 10 + static_cast<std::uint64_t>(version[i] - '0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

}  // namespace

bool is_later_version(std::string_view version, std::string_view than) {
    std::optional<std::vector<std::uint32_t>> a = numbers_of(version);
    std::optional<std::vector<std::uint32_t>> b = numbers_of(than);
    if (!a || !b) return false;
    // 1.1 and 1.1.0 are one release.
    const std::size_t length = std::max(a->size(), b->size());
    a->resize(length, 0);
    b->resize(length, 0);
    return *a > *b;
}

}  // namespace driftbox::platform
