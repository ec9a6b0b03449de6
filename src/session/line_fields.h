#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/checkpoint.h"
#include "machine/timing.h"
#include "session/session_record.h"

namespace driftbox::platform {

// The words of a session file's lines and the values in them, for the
// reader. Each check names the line and the word it stopped at.

inline constexpr std::size_t kLongestLine = 512;

// A bit of the file, fit to stand in a message whatever bytes it holds.
std::string quoted(std::string_view text);
std::vector<std::string_view> words_of(std::string_view line);
bool all_digits(std::string_view text);

template <typename Number>
std::optional<Number> number(std::string_view text, int base = 10) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

// The first problem of a file, with its line number, thrown to the top.
struct SessionProblem {
    std::string text;
};

// The values of one line, line `line` of the file.
class LineFields {
  public:
    explicit LineFields(std::size_t line) : line_(line) {}

    // Out of line, so that each check costs little code where it is made.
    [[noreturn, gnu::noinline]] void fail(std::string_view a, std::string_view b = {},
                                          std::string_view c = {}, std::string_view d = {}) const;

    Nanoseconds moment(std::string_view text) const;
    Checkpoint checkpoint(std::string_view text) const;
    std::uint64_t hex(std::string_view text, std::size_t digits, const char* what) const;
    std::string_view field(std::string_view word, std::string_view name) const;
    std::int64_t score(std::string_view text) const;
    // score= random= tones=N/D screen=, from words[first] on; best= after
    // the score when `best` is given.
    SessionCheck check(const std::vector<std::string_view>& words, std::size_t first,
                       Nanoseconds at, std::int64_t* best) const;

  private:
    std::size_t line_;
};

}  // namespace driftbox::platform
