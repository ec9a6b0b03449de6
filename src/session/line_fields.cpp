/*
 * Splits a session line into words and turns them into moments, checkpoints, digests and scores. A
 * LineFields parser either returns a checked value or calls fail, which throws a SessionProblem
 * carrying the line number, so callers need no error test of their own. The views from words_of
 * and field point into the caller's line, which must outlive them.
 */
#include "session/line_fields.h"

namespace driftbox::platform {

namespace {
constexpr std::size_t kQuotedLength = 24;
}  // namespace

[[gnu::noinline]] std::string quoted(std::string_view text) {
    std::string shown;
    for (char c : text.substr(0, kQuotedLength)) {
        shown += c >= ' ' && c < 127 ? c : '?';
    }
    if (text.size() > kQuotedLength) shown += "...";
    return "'" + shown + "'";
}

std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        // Blanks at the end of a line leave an empty word here, which is dropped.
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

void LineFields::fail(std::string_view a, std::string_view b, std::string_view c,
                      std::string_view d) const {
    std::string text = "line " + std::to_string(line_) + ": ";
    for (std::string_view part : {a, b, c, d}) text += part;
    throw SessionProblem{std::move(text)};
}

Nanoseconds LineFields::moment(std::string_view text) const {
    // The digit test refuses a sign, and the length cap counts leading zeros too.
    if (!all_digits(text) || text.size() > 18) fail(quoted(text), " is not a moment");
    const auto value = number<Nanoseconds>(text);
    if (!value) fail(quoted(text), " is not a moment");
    if (*value > kLongestSession) {
        fail("the moment ", text, " lies past a week of play");
    }
    return *value;
}

Checkpoint LineFields::checkpoint(std::string_view text) const {
    const std::size_t plus = text.find('+');
    Checkpoint at;
    // A message quotes the whole word, not the part before a '+'.
    if (plus == 0) fail(quoted(text), " is not a moment");
    // Without a '+', plus is npos and substr takes the whole word: "500" is a moment alone, while
    // "500+2" splits into "500" and "2".
    at.at = moment(text.substr(0, plus));
    if (plus != std::string_view::npos) {
        const std::string_view look = text.substr(plus + 1);
        const auto value = all_digits(look) ? number<std::uint32_t>(look) : std::nullopt;
        if (!value) fail(quoted(text), " is not a moment and look");
        if (*value > kMostLooksAtAMoment) {
            fail("look ", look, " at one moment is more than a run makes");
        }
        at.look = *value;
    }
    return at;
}

std::uint64_t LineFields::hex(std::string_view text, std::size_t digits, const char* what) const {
    bool good = !text.empty() && text.size() <= digits;
    // from_chars would also take upper-case digits, so the characters are tested first. The digit
    // count is only an upper bound, and shorter values pass.
    for (char c : text) good = good && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    const auto value = good ? number<std::uint64_t>(text, 16) : std::nullopt;
    if (!value) fail(quoted(text), " is not a ", what);
    return *value;
}

std::string_view LineFields::field(std::string_view word, std::string_view name) const {
    // The '=' must follow the name at once: for "score", "score=12" gives "12" and "scores=12"
    // fails. "score=" gives an empty value, left to the value's own parser to refuse.
    if (word.substr(0, name.size()) != name || word.size() == name.size() ||
        word[name.size()] != '=') {
        fail("expected ", name, "=..., not ", quoted(word));
    }
    return word.substr(name.size() + 1);
}

std::int64_t LineFields::score(std::string_view text) const {
    // The sign is set aside for the digit test only, and number reads the full text: "-15" gives
    // -15, while "+15" and a lone "-" fail.
    const std::string_view digits = text.substr(text.substr(0, 1) == "-" ? 1 : 0);
    const auto value = all_digits(digits) ? number<std::int64_t>(text) : std::nullopt;
    if (!value) fail(quoted(text), " is not a score");
    return *value;
}

SessionCheck LineFields::check(const std::vector<std::string_view>& words, std::size_t first,
                               Nanoseconds at, std::int64_t* best) const {
    // Counting the words before reading them keeps every words[i] below within the vector.
    const std::size_t wanted = first + (best != nullptr ? 5 : 4);
    if (words.size() != wanted) {
        fail(best != nullptr ? "an end line is: end MOMENT exit score=N best=N"
                             : "a land line is: land MOMENT score=N",
             " random=STATE tones=N/DIGEST screen=DIGEST");
    }
    SessionCheck check;
    check.at = at;
    std::size_t i = first;
    check.score = score(field(words[i++], "score"));
    if (best != nullptr) *best = score(field(words[i++], "best"));
    // Six hex digits are 24 bits, so the narrowing loses nothing.
    check.random_state =
        static_cast<std::uint32_t>(hex(field(words[i++], "random"), 6, "generator state"));
    const std::string_view tones = field(words[i++], "tones");
    const std::size_t slash = tones.find('/');
    const std::string_view count = tones.substr(0, slash);
    const auto tone_count = all_digits(count) ? number<std::uint64_t>(count) : std::nullopt;
    // With no '/' the count is the whole value, so a bare "12" passes the digit test and needs the
    // npos test. That must come before slash + 1 below, which would wrap to 0.
    if (slash == std::string_view::npos || !tone_count) {
        fail(quoted(tones), " is not a tone count and digest");
    }
    check.tones = *tone_count;
    check.tone_digest = hex(tones.substr(slash + 1), 16, "tone digest");
    check.screen_digest = hex(field(words[i], "screen"), 16, "screen digest");
    return check;
}

}  // namespace driftbox::platform
