/*
 * Formats a session as the lines of its file, and single values as text for those lines and for
 * messages. Small functions turn one value into text, the line functions join such pieces into a
 * line without its line end, and the two write_session_header functions and write_session_lines
 * send lines to a sink in file order. The header must go out before the body. Names, order and
 * number formats here have to agree with what the session reader accepts, so a change on one side
 * needs its match on the other.
 */
#include "session/session_text.h"

#include "session/key_names.h"

namespace driftbox::platform {

namespace {

// Number formatting by hand: printf's would more than double the browser
// build's size.
std::string padded(std::string digits, std::size_t width, char pad) {
    // A longer text stays uncut; without the test the unsigned subtraction would wrap to a huge
    // count.
    if (digits.size() < width) digits.insert(0, width - digits.size(), pad);
    return digits;
}

// The fraction needs all nine digits, for 5 ns must read ".000000005" and not ".5".
std::string clock_text(Nanoseconds since_midnight) {
    return std::to_string(since_midnight / kNanosecondsPerSecond) + "." +
           padded(std::to_string(since_midnight % kNanosecondsPerSecond), 9, '0');
}

}  // namespace

// Takes four bits at a time from the low end and puts each digit in front: 0x3fa grows as "a",
// "fa", "3fa", and a width of 6 makes it "0003fa". Zero skips the loop, so its digits are all
// padding.
std::string hex_text(std::uint64_t value, int digits) {
    std::string text;
    for (; value != 0; value >>= 4) text.insert(text.begin(), "0123456789abcdef"[value & 15]);
    return padded(text, static_cast<std::size_t>(digits), '0');
}

// Adds half a millisecond before dividing, so that rounding can carry into the seconds: 1999600000
// ns becomes 2000 ms and reads "2.000 s".
std::string moment_text(Nanoseconds at) {
    const Nanoseconds milliseconds = (at + 500'000) / 1'000'000;
    std::string thousandths = std::to_string(milliseconds % 1000);
    // For a moment of zero or more the remainder has one to three digits, so the count cannot go
    // below zero; 45 becomes "045".
    thousandths.insert(0, 3 - thousandths.size(), '0');
    return std::to_string(milliseconds / 1000) + "." + thousandths + " s";
}

// Look 0 is left out: moment 7012345678 alone stands for its first look, and look 1 gives
// "7012345678+1".
std::string checkpoint_text(const Checkpoint& at) {
    std::string text = std::to_string(at.at);
    // Appended in two steps: GCC 12 warns (-Wrestrict) about a temporary
    // "+" + std::to_string(...) here, wrongly.
    if (at.look != 0) {
        text += '+';
        text += std::to_string(at.look);
    }
    return text;
}

// check.at is not in this text; land_line and exit_line put it in front. The widths are minimums,
// so a random state above six digits is written in full.
std::string check_text(const SessionCheck& check, const std::int64_t* best) {
    std::string text = "score=" + std::to_string(check.score);
    if (best != nullptr) text += " best=" + std::to_string(*best);
    text += " random=" + hex_text(check.random_state, 6);
    text += " tones=" + std::to_string(check.tones) + "/" + hex_text(check.tone_digest, 16);
    text += " screen=" + hex_text(check.screen_digest, 16);
    return text;
}

// The names follow the array's order, and the reader assigns them by position.
std::string control_keys_text(const std::array<KeyString, 5>& keys) {
    std::string text;
    for (const KeyString& key : keys) {
        if (!text.empty()) text += ' ';
        text += key_name(key);
    }
    return text;
}

// A version of 24 characters stays whole; one of 25 becomes its first 24 and three dots.
std::string version_text(std::string_view version) {
    constexpr std::size_t kLongest = 24;
    if (version.size() <= kLongest) return std::string(version);
    return std::string(version.substr(0, kLongest)) + "...";
}

// Given version 2, this leaves the header unfinished: the size, rogue, keys and best lines must
// follow before any body line.
void write_session_header(LineSink& sink, std::string_view program_version,
                          Nanoseconds clock_at_start, Nanoseconds start, bool retrace_visible,
                          int version) {
    sink.write_line(std::string(kSessionMagic) + " " + std::to_string(version));
    sink.write_line("# A DRIFTBOX session; play it again with: driftbox --replay FILE");
    sink.write_line("program " + std::string(program_version));
    sink.write_line("clock " + clock_text(clock_at_start));
    sink.write_line("start " + std::to_string(start));
    sink.write_line(std::string("retrace ") + (retrace_visible ? "visible" : "hidden"));
}

void write_session_header(LineSink& sink, std::string_view program_version,
                          Nanoseconds clock_at_start, Nanoseconds start, bool retrace_visible,
                          const SessionStart& starting) {
    // Settled first, because the version stands in the first line written.
    const bool own_start = is_own_start(starting);
    write_session_header(sink, program_version, clock_at_start, start, retrace_visible,
                         own_start ? kFirstSessionFormatVersion : kSessionFormatVersion);
    // A version 1 file needs no more: a record read from it keeps SessionStart's defaults.
    if (own_start) return;
    sink.write_line("size " + std::to_string(starting.object_size));
    sink.write_line(std::string("rogue ") + (starting.rogue_pieces ? "on" : "off"));
    sink.write_line("keys " + control_keys_text(starting.control_keys));
    sink.write_line("best " + std::to_string(starting.best_score));
}

std::string key_line(const Checkpoint& at, const KeyString& key, bool dropped) {
    std::string line = "key " + checkpoint_text(at) + " " + key_name(key);
    if (dropped) line += " dropped";
    return line;
}

std::string jump_line(const Checkpoint& at, Nanoseconds to) {
    return "jump " + checkpoint_text(at) + " " + std::to_string(to);
}

std::string land_line(const SessionCheck& check) {
    return "land " + std::to_string(check.at) + " " + check_text(check);
}

// The end's moment is taken from check.at, so callers must set it there first.
std::string exit_line(const SessionCheck& check, std::int64_t best) {
    return "end " + std::to_string(check.at) + " exit " + check_text(check, &best);
}

std::string closed_line(Nanoseconds at) {
    return "end " + std::to_string(at) + " closed";
}

void write_session_lines(LineSink& sink, const SessionRecord& record) {
    // Keys, jumps and checks in the order of their moments, as they were met.
    std::size_t landing = 0;
    auto checks_until = [&](Nanoseconds at) {
        // Strictly before, so a landing at the same moment as an arrival is written after it.
        // `landing` only moves forward, which writes each landing once.
        while (landing < record.landings.size() && record.landings[landing].at < at) {
            sink.write_line(land_line(record.landings[landing++]));
        }
    };
    for (const SessionArrival& arrival : record.arrivals) {
        checks_until(arrival.at.at);
        sink.write_line(arrival.kind == SessionArrival::Kind::kJump
                            ? jump_line(arrival.at, arrival.to)
                            : key_line(arrival.at, arrival.key, arrival.dropped));
    }
    // Writes the landings left over after the last arrival.
    checks_until(kNever);
    // A session cut short gets no end line, so that it reads back as cut short.
    if (record.end == SessionEnd::kExit) {
        // Changed in a copy, since the record is const and keeps the end's moment in end_at.
        SessionCheck check = record.final_check;
        check.at = record.end_at;
        sink.write_line(exit_line(check, record.best_score));
    } else if (record.end == SessionEnd::kClosed) {
        sink.write_line(closed_line(record.end_at));
    }
}

std::string session_text(const SessionRecord& record) {
    StringLineSink sink;
    write_session_header(sink, record.program_version, record.clock_at_start, record.start,
                         record.retrace_visible, record.starting);
    write_session_lines(sink, record);
    return sink.text();
}

}  // namespace driftbox::platform
