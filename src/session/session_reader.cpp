/*
 * Turns the text of a session file into a SessionRecord, or into one line saying what is wrong
 * with it. read_session cuts the text into lines and takes the version from the first one; the
 * parser gets the rest one at a time, a fixed header first and then body lines chosen by their
 * first word. Moments are checked against marks that earlier lines left behind, so lines must be
 * fed in file order. A thrown SessionProblem becomes the result's problem text, and the record is
 * set only after finish has returned.
 */
#include "session/session_reader.h"

#include <cstdint>
#include <vector>

#include "session/key_names.h"
#include "session/line_fields.h"

namespace driftbox::platform {

namespace {

// Keeps what one line needs to know of those before it: the header lines taken, the last arrival,
// the end of the last jump and the latest moment met. Call line for each line below the first,
// then finish once; until then record.end_at may not be set.
class SessionParser {
  public:
    SessionRecord record;

    // Comment lines go through the length and character checks too, since these come before the
    // line is split.
    void line(std::size_t number, std::string_view text) {
        const LineFields reader(number);
        if (text.size() > kLongestLine) reader.fail("too long for a session line");
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            // Printable ASCII and the tab pass. Bytes from 127 up are refused, so an accented
            // letter in UTF-8 fails even inside a comment.
            if ((byte < ' ' && c != '\t') || byte >= 127) reader.fail("not text");
        }
        const std::vector<std::string_view> words = words_of(text);
        // Leaving before the end test lets comments and empty lines stand between header lines and
        // even after the end line.
        if (words.empty() || words[0][0] == '#') return;
        if (ended_) reader.fail("a line after the end line");
        // The header is known by its count, not its words: a key line that comes too early is
        // judged as a header line and fails there.
        if (header_lines_ < header_size_) {
            header(reader, words);
        } else if (words[0] == "key") {
            key(reader, words);
        } else if (words[0] == "jump") {
            jump(reader, words);
        } else if (words[0] == "land") {
            land(reader, words);
        } else if (words[0] == "end") {
            end(reader, words);
        } else {
            reader.fail("unknown line ", quoted(words[0]));
        }
    }

    // Version 1 has only the first four names of kHeader, program to retrace; version 2 has all
    // eight.
    explicit SessionParser(int version)
        : header_size_(version == kFirstSessionFormatVersion ? 4 : kHeaderLines) {}

    // `lines` is the number of the last line, where a short header is reported. header_lines_ then
    // points at the first name not yet taken: after three lines the message names retrace.
    void finish(std::size_t lines) {
        if (header_lines_ < header_size_) {
            const LineFields reader(lines);
            reader.fail("the file ends before its header does (", kHeader[header_lines_],
                        " is missing)");
        }
        // The latest moment may be where a jump led, not where its line began. record.end keeps
        // its default, kCutShort.
        if (!ended_) record.end_at = latest_;
    }

  private:
    static constexpr int kHeaderLines = 8;
    // The index of "keys" below, the one header line with more than one value.
    static constexpr int kKeysLine = 6;
    // The order here is the order in the file. header and starting test for these positions by
    // number, so moving a name means changing those tests as well.
    static constexpr std::string_view kHeader[kHeaderLines] = {
        "program", "clock", "start", "retrace", "size", "rogue", "keys", "best"};

    // Takes the next header line, which must bear the name at header_lines_; a missing, repeated
    // or misplaced line therefore fails with the name that was due.
    void header(const LineFields& reader, const std::vector<std::string_view>& words) {
        const std::string_view wanted = kHeader[header_lines_];
        if (words[0] != wanted) {
            reader.fail("expected the header's ", wanted, " line, not ", quoted(words[0]));
        }
        // Every header line has a value; the keys line has five.
        if (words.size() < 2 || (words.size() != 2 && header_lines_ != kKeysLine)) {
            reader.fail(wanted, " takes one word");
        }
        const std::string_view value = words[1];
        if (header_lines_ == 0) {
            record.program_version = std::string(value);
        } else if (header_lines_ == 1) {
            record.clock_at_start = clock(reader, value);
        } else if (header_lines_ == 2) {
            record.start = reader.moment(value);
            // With no body lines the session's last moment is its start.
            latest_ = record.start;
            jumped_to_ = record.start;
        } else if (header_lines_ == 3) {
            if (value != "visible" && value != "hidden") {
                reader.fail("retrace is visible or hidden, not ", quoted(value));
            }
            record.retrace_visible = value == "visible";
        } else {
            // Positions 4 to 7, reached only in a version 2 header.
            starting(reader, words);
        }
        // Raised last, because both header and starting choose by the position of the line in
        // hand.
        ++header_lines_;
    }

    // Version 2's lines of what the program started with: the size, the
    // rogue switch, the five keys and the best score. One message serves
    // them all, for the browser's build is counted in bytes.
    void starting(const LineFields& reader, const std::vector<std::string_view>& words) {
        SessionStart& start = record.starting;
        const std::string_view value = words[1];
        bool good = true;
        if (header_lines_ == 4) {
            const auto size = all_digits(value) ? number<int>(value) : std::nullopt;
            // size is empty when the word is not all digits, so it is tested before it is read.
            // Both limits are allowed values.
            good = size && *size >= kSmallestObjectSize && *size <= kLargestObjectSize;
            if (good) start.object_size = *size;
        } else if (header_lines_ == 5) {
            good = value == "on" || value == "off";
            start.rogue_pieces = value == "on";
        } else if (header_lines_ == kKeysLine) {
            // Five keys and the name of the line make six words. header lets another count from
            // two up pass, to be refused here.
            good = words.size() == start.control_keys.size() + 1;
            // words[0] is the line's name, so key i stands at i + 1. A wrong count has already
            // made `good` false, which keeps the index in range.
            for (std::size_t i = 0; good && i < start.control_keys.size(); ++i) {
                const auto key = key_from_name(words[i + 1]);
                good = key.has_value();
                if (good) start.control_keys[i] = *key;
            }
        } else {
            const auto best = all_digits(value) ? number<std::int64_t>(value) : std::nullopt;
            good = best.has_value();
            if (good) start.best_score = *best;
        }
        if (!good) {
            // For a keys line the quoted last word need not be the one at fault.
            reader.fail(
                "the start is size 8 to 20, rogue on or off, five keys and a best "
                "score, not ",
                quoted(words[0]), " ", quoted(words.back()));
        }
    }

    // Works in whole numbers, so no nanosecond is lost to rounding: 43512.118734912 is 43512 s and
    // 118734912 ns. A value past a day wraps, so 86401.5 comes back as 1.5 s.
    static Nanoseconds clock(const LineFields& reader, std::string_view text) {
        const std::size_t dot = text.find('.');
        // Without a dot this is the whole text, for substr takes npos as "to the end".
        const std::string_view whole = text.substr(0, dot);
        const std::string_view fraction =
            dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
        // The limits keep the result below 100000 s, or 10^14 ns, and keep scale from falling to
        // zero in the loop below.
        const bool shaped =
            all_digits(whole) && whole.size() <= 5 &&
            (dot == std::string_view::npos || (all_digits(fraction) && fraction.size() <= 9));
        if (!shaped) reader.fail(quoted(text), " is not seconds since midnight");
        Nanoseconds ns = *number<Nanoseconds>(whole) * kNanosecondsPerSecond;
        Nanoseconds scale = kNanosecondsPerSecond;
        // The first decimal is worth 10^8 ns and the ninth 1 ns: ".25" adds 200000000 and then
        // 50000000.
        for (char c : fraction) {
            scale /= 10;
            ns += (c - '0') * scale;
        }
        // Writers before this one wrote an origin just before midnight plus the
        // start as is, past 86400 s: the same moment after midnight.
        return ns % kNanosecondsPerDay;
    }

    // Keys and jumps come in the order the machine met them: by checkpoint,
    // a jump before the keys of its own checkpoint, and after a jump nothing
    // earlier than where it jumped to.
    void arrive(const LineFields& reader, const SessionArrival& arrival) {
        const bool is_jump = arrival.kind == SessionArrival::Kind::kJump;
        after_start(reader, arrival.at.at);
        if (any_arrival_) {
            const bool same = arrival.at == last_;
            // At an equal checkpoint a key may follow a key or a jump, but a jump may follow
            // neither: after a key at 100+1, another key at 100+1 passes and a jump there fails.
            if (same ? is_jump : arrival.at < last_) {
                reader.fail("keys and jumps out of order");
            }
            // Keys at the jump's own checkpoint are let off, as they lie before its end. After a
            // jump from 9000000000 to 9400000000, a key at 9000000000 passes and one at 9200000000
            // fails.
            if (!same && arrival.at.at < jumped_to_) {
                reader.fail("a moment before the last jump's end");
            }
        }
        any_arrival_ = true;
        last_ = arrival.at;
        note(arrival.at.at);
        if (is_jump) {
            jumped_to_ = arrival.to;
            // Counting the target too means that an end line cannot come before the time the jump
            // led to.
            note(arrival.to);
        }
        record.arrivals.push_back(arrival);
    }

    // Builds the arrival from this line alone and leaves its order to arrive. kind is not set, as
    // kKey is its default.
    void key(const LineFields& reader, const std::vector<std::string_view>& words) {
        if (words.size() < 3 || words.size() > 4)
            reader.fail("a key line is: key MOMENT KEY [dropped]");
        SessionArrival arrival;
        arrival.at = reader.checkpoint(words[1]);
        const auto key = key_from_name(words[2]);
        if (!key) reader.fail("unknown key ", quoted(words[2]));
        arrival.key = *key;
        if (words.size() == 4) {
            if (words[3] != "dropped") reader.fail("expected 'dropped', not ", quoted(words[3]));
            arrival.dropped = true;
        }
        arrive(reader, arrival);
    }

    void jump(const LineFields& reader, const std::vector<std::string_view>& words) {
        if (words.size() != 3) reader.fail("a jump line is: jump MOMENT TO");
        SessionArrival arrival;
        arrival.kind = SessionArrival::Kind::kJump;
        arrival.at = reader.checkpoint(words[1]);
        arrival.to = reader.moment(words[2]);
        // Equal moments are refused too, so a jump's end lies after its own checkpoint, which the
        // order test in arrive builds on.
        if (arrival.to <= arrival.at.at) reader.fail("a jump goes forward in time");
        arrive(reader, arrival);
    }

    // Landings are ordered only among themselves, and two may share a moment. They are not
    // compared with keys or jumps.
    void land(const LineFields& reader, const std::vector<std::string_view>& words) {
        if (words.size() < 2) reader.fail("a land line needs its moment");
        const Nanoseconds at = reader.moment(words[1]);
        after_start(reader, at);
        if (!record.landings.empty() && at < record.landings.back().at) {
            reader.fail("landings out of order");
        }
        record.landings.push_back(reader.check(words, 2, at, nullptr));
        note(at);
    }

    void end(const LineFields& reader, const std::vector<std::string_view>& words) {
        if (words.size() < 3) reader.fail("an end line is: end MOMENT exit|closed ...");
        const Nanoseconds at = reader.moment(words[1]);
        after_start(reader, at);
        // An equal moment passes, so a session may end at the very moment of its last key.
        if (at < latest_) reader.fail("the end comes before the lines above it");
        if (words[2] == "exit") {
            record.end = SessionEnd::kExit;
            record.final_check = reader.check(words, 3, at, &record.best_score);
        } else if (words[2] == "closed") {
            if (words.size() != 3) reader.fail("nothing follows 'closed'");
            record.end = SessionEnd::kClosed;
        } else {
            reader.fail("a session ends by exit or closed, not ", quoted(words[2]));
        }
        record.end_at = at;
        // Makes line refuse further items, and finish keep the end_at set here.
        ended_ = true;
    }

    // A maximum, not the last value, because landings and arrivals are not ordered against each
    // other: a landing at 300 and then a key at 200 leave 300.
    void note(Nanoseconds at) { latest_ = std::max(latest_, at); }

    // The start itself is allowed. record.start comes from the header, so this holds only for body
    // lines.
    void after_start(const LineFields& reader, Nanoseconds at) const {
        if (at < record.start) reader.fail("a moment before the session's start");
    }

    int header_size_;
    // Header lines taken so far, and so the position in kHeader of the next one.
    int header_lines_ = 0;
    bool ended_ = false;
    // Until this is true, last_ holds no arrival to compare with.
    bool any_arrival_ = false;
    Checkpoint last_;
    // Where the last jump led, or the session's start before any jump.
    Nanoseconds jumped_to_ = 0;
    Nanoseconds latest_ = 0;
};

// driftbox-session N: the format's name and version.
int read_first_line(std::string_view line) {
    const std::vector<std::string_view> words = words_of(line);
    // Six digits fit an int, so the conversion below has a value to read.
    if (words.size() != 2 || words[0] != kSessionMagic || !all_digits(words[1]) ||
        words[1].size() > 6) {
        throw SessionProblem{"not a DRIFTBOX session (it begins " + quoted(line) + ")"};
    }
    const int version = *number<int>(words[1]);
    if (version < kFirstSessionFormatVersion || version > kSessionFormatVersion) {
        // The lower version is written out in this text, so it must be changed along with
        // kFirstSessionFormatVersion.
        throw SessionProblem{"a session of format version " + std::to_string(version) +
                             "; this driftbox reads versions 1 to " +
                             std::to_string(kSessionFormatVersion)};
    }
    return version;
}

}  // namespace

// The first line is looked at twice: here for the version, which the parser's constructor needs,
// and again in the loop, where it is only counted.
ReadSession read_session(std::string_view text) {
    ReadSession read;
    try {
        if (text.empty()) throw SessionProblem{"empty: not a DRIFTBOX session"};
        if (text.size() > kLargestSessionFile)
            throw SessionProblem{"too large to be a DRIFTBOX session"};
        const std::size_t first_end = text.find('\n');
        std::string_view first = text.substr(0, first_end);
        if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
        SessionParser parser(read_first_line(first));
        std::size_t number = 0;
        std::size_t at = 0;
        // A line end at the very end of the text starts no further line: "a\nb\n" counts as two.
        while (at < text.size()) {
            ++number;
            const std::size_t end = text.find('\n', at);
            std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
            // A line's end may have come through a system that writes CR LF.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const bool cut_off = end == std::string_view::npos;
            // A writer ends every line, so a last line without its end was cut
            // off in the middle; the first line still tells a foreign file.

            if (cut_off) {
                throw SessionProblem{"line " + std::to_string(number) +
                                     ": cut off in the middle (the file is truncated)"};
            }
            if (number > 1) parser.line(number, line);
            // `end` is a real position here, since a cut-off line has already thrown; npos + 1
            // would be 0 and start the loop over.
            at = end + 1;
        }
        parser.finish(number);
        read.record = std::move(parser.record);
    } catch (const SessionProblem& problem) {
        read.problem = problem.text;
    }
    return read;
}

}  // namespace driftbox::platform
