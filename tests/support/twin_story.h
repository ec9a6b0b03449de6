#pragma once

// One scripted run of the whole program, played the same way on any machine:
// the start-up notice, the title screen with its tones and keys (the rogue
// switch, the object size, the control key set-up), a game with steered
// pieces, lines, a pause, the shape prompt and a forced rogue piece, game over
// with its burst, a second game left with ESC, and the exit advert. Keys come
// at times measured from what the program shows, or straight into the key
// buffer when a piece enters, so a machine that reaches each point a little
// later still gets them at the same point of the game. What the game did is
// recorded at every landing, at every return to the title screen and at the
// end, for comparing two machines.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/run_program.h"
#include "headless_program.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "machine/vga_display.h"
#include "play/chamber_grid.h"
#include "state/play_observer.h"
#include "state/program.h"

namespace driftbox::test_support {

inline constexpr platform::Nanoseconds kStoryMs = 1'000'000;

// What the game had done at one point of the run.
struct Snapshot {
    platform::Nanoseconds time = 0;
    std::uint32_t random_state = 0;
    Score score = 0;
    int mode = 0;
    std::vector<CellStyle> grid;
    std::vector<std::uint8_t> screen;
    std::array<platform::Rgb6, 256> palette{};
    std::size_t tones = 0;
};

struct StoryRecord {
    std::vector<Snapshot> landings;
    std::vector<Snapshot> titles;  // each return to the title screen after a game
    Snapshot end;
    std::vector<platform::Tone> tones;
    bool ended_by_program = false;
    // What the run went through, so that a comparison is known to cover it.
    int lines = 0;
    int rogue_pieces = 0;
    int pauses = 0;
    int shape_prompts = 0;
    int games_over = 0;
    platform::Nanoseconds burst_start = -1;  // when the key that starts the burst came
    std::uint64_t reads = 0;                 // of keys, the clock and the retrace
    // Every key the story typed at a time of its choosing, in order.
    std::vector<std::pair<platform::Nanoseconds, KeyString>> timed_keys;
};

inline Snapshot take_snapshot(const Program& program, std::size_t tones) {
    const platform::VgaDisplay& display = program.machine.display();
    Snapshot shot;
    shot.time = program.machine.now();
    shot.random_state = program.machine.random().state();
    shot.score = program.score;
    shot.mode = display.mode().number;
    const auto cells =
        static_cast<std::size_t>((program.geometry.rows + 1) * program.geometry.columns);
    shot.grid.assign(program.grid.cells.begin(),
                     program.grid.cells.begin() + static_cast<std::ptrdiff_t>(cells));
    const auto pixels = static_cast<std::size_t>(display.width() * display.height());
    shot.screen.assign(display.pixels(), display.pixels() + pixels);
    shot.palette = display.palette();
    shot.tones = tones;
    return shot;
}

// The program waited for a key once the story had none left.
struct StoryOver {};

class Story : public platform::Host, public PlayObserver {
  public:
    explicit Story(double seconds_since_midnight) : start_seconds_(seconds_since_midnight) {
        type_at(1000 * kStoryMs, space());  // the start-up notice
    }
    // The story as another run played it: its timed keys come at the times
    // they came there, so that a machine running a little behind that run does
    // not carry its lag into the times of the keys.
    Story(double seconds_since_midnight, const StoryRecord& played)
        : start_seconds_(seconds_since_midnight), replaying_(true) {
        for (const auto& [at, key] : played.timed_keys) timed_.push_back(TimedKey{at, key});
    }

    void attach(Program& program) {
        program_ = &program;
        program.observer = this;
    }
    StoryRecord& record() { return record_; }

    // Host.
    platform::Nanoseconds now() override { return now_; }
    double seconds_since_midnight_at_origin() override { return start_seconds_; }
    void deliver_events(platform::Nanoseconds now, bool, const platform::VgaDisplay&,
                        platform::KeyInbox& keys) override {
        ++record_.reads;
        advance(now);
        note_rogue_piece();
        type_due(keys);
    }
    void wait_until(platform::Nanoseconds deadline, bool wake_on_key, const platform::VgaDisplay&,
                    platform::KeyInbox& keys) override {
        note_rogue_piece();
        if (wake_on_key && !timed_.empty() && timed_.front().at <= deadline) {
            advance(timed_.front().at);
            type_due(keys);
            return;
        }
        if (deadline == platform::kNever) throw StoryOver{};
        advance(deadline);
        type_due(keys);
    }
    void play(const platform::Tone& tone) override {
        record_.tones.push_back(tone);
        note_rogue_piece();
        // Only the title screen's four greeting tones last a whole tick.
        if (tone.length_ticks == 1.0 && greeting_tones_++ % 4 == 0) title_shown(tone.start);
        // A tone while the next piece is still to come is the game-over sweep.
        if (awaiting_piece_) {
            awaiting_piece_ = false;
            ++record_.games_over;
            record_.burst_start = tone.start + 1000 * kStoryMs;
            type_at(record_.burst_start, space());
        }
    }

    // PlayObserver.
    void piece_entered(const Program& program) override {
        awaiting_piece_ = false;
        first_after_entry_ = true;
        ++pieces_;
        if (games_ == 2) {
            push(ordinary_key(key_codes::kEscape));
            return;
        }
        if (pieces_ == 2) {
            ++record_.pauses;
            push(program.control_keys.pause_key);
            const platform::Nanoseconds resume = program.machine.now() + 300 * kStoryMs;
            type_at(resume, ordinary_key('x'));  // ends the pause
            for (const KeyString& key : aim(program)) type_at(resume, key);
        } else if (pieces_ == 4) {
            ++record_.shape_prompts;
            push("s");
            const platform::Nanoseconds asked = program.machine.now();
            type_at(asked + 200 * kStoryMs, ordinary_key('x'));  // not a shape: ignored
            type_at(asked + 400 * kStoryMs, "2");
        } else if (program.score < 40) {
            for (const KeyString& key : aim(program)) push(key);
        } else {
            push(program.control_keys.drop_key);  // on to the end of the game
        }
    }
    void piece_landed(const Program& program) override {
        record_.landings.push_back(snapshot(program));
    }
    void lines_cleared(const Program& program) override {
        record_.lines = static_cast<int>(program.score / 10);
        awaiting_piece_ = true;
        // Once there is a score, the next piece is made rogue: its rogue test is
        // the fourth draw from here (shape, row, style, the test).
        const bool left_half_empty = 2 * program.leftmost_filled_column > program.geometry.columns;
        if (!rogue_forced_ && program.score > 0 && left_half_empty) {
            rogue_forced_ = true;
            std::uint32_t state = 0xFFFFFF;
            for (int draw = 0; draw < 4; ++draw) state = state_before_draw(state);
            program_->machine.set_random_state(state);
        }
    }

  private:
    struct TimedKey {
        platform::Nanoseconds at;
        KeyString key;
    };

    static KeyString space() { return ordinary_key(key_codes::kSpace); }

    void advance(platform::Nanoseconds t) {
        if (t > kTimeLimit) throw std::runtime_error("the story ran past its time limit");
        now_ = std::max(now_, t);
    }

    void type_at(platform::Nanoseconds at, const KeyString& key) {
        if (replaying_) return;
        auto place =
            std::upper_bound(timed_.begin(), timed_.end(), at,
                             [](platform::Nanoseconds t, const TimedKey& k) { return t < k.at; });
        timed_.insert(place, TimedKey{at, key});
        record_.timed_keys.emplace_back(at, key);
    }

    void type_due(platform::KeyInbox& keys) {
        while (!timed_.empty() && timed_.front().at <= now_) {
            keys.push(timed_.front().key, timed_.front().at);
            timed_.pop_front();
        }
    }

    void push(const KeyString& key) { program_->machine.keys().push(key); }

    // A piece that cannot be steered before it first reads a key has been
    // announced as a rogue one.
    void note_rogue_piece() {
        if (first_after_entry_ && program_->piece.steerable == 0) ++record_.rogue_pieces;
        first_after_entry_ = false;
    }

    // The title screen is built: at start-up, again after the control key
    // set-up, and after each game.
    void title_shown(platform::Nanoseconds t) {
        ++titles_;
        if (titles_ == 1) {
            // The rogue switch off and on, the size up and down, then the
            // control key set-up, answered with the default keys, and play.
            type_at(t + 400 * kStoryMs, extended_key(key_codes::kF1));
            type_at(t + 500 * kStoryMs, extended_key(key_codes::kF1));
            type_at(t + 600 * kStoryMs, "+");
            type_at(t + 700 * kStoryMs, "-");
            type_at(t + 800 * kStoryMs, extended_key(key_codes::kF2));
            const ControlKeys defaults;
            const std::array<KeyString, 5> answers = {defaults.rotate_key, defaults.drop_key,
                                                      defaults.up_key, defaults.down_key,
                                                      defaults.pause_key};
            for (std::size_t i = 0; i < answers.size(); ++i) {
                type_at(t + static_cast<platform::Nanoseconds>(1000 + 100 * i) * kStoryMs,
                        answers[i]);
            }
            type_at(t + 2200 * kStoryMs, space());
            games_ = 1;
            return;
        }
        if (titles_ == 2) return;  // rebuilt after the set-up; play is already on its way
        record_.titles.push_back(snapshot(*program_));
        if (titles_ == 3) {
            type_at(t + 500 * kStoryMs, space());
            games_ = 2;
        } else {
            type_at(t + 500 * kStoryMs, ordinary_key(key_codes::kEscape));
            type_at(t + 1500 * kStoryMs, space());  // the advert's two pages
            type_at(t + 3000 * kStoryMs, space());
        }
    }

    // The rotation and row, reached from where the piece enters, that let it
    // rest deepest with the fewest gaps and the most full columns.
    static std::vector<KeyString> aim(const Program& program) {
        const FallingPiece& piece = program.piece;
        int best_value = -1'000'000;
        int best_turns = 0;
        int best_row = piece.row;
        for (int turns = 0; turns < 4; ++turns) {
            const int first = 16 * piece.shape + 4 * turns;
            for (int row = 2; row <= program.geometry.rows - 1; ++row) {
                if (blocked(program, first, piece.column, row)) continue;
                const int value = placement_value(program, first, piece.column, row);
                if (value > best_value) {
                    best_value = value;
                    best_turns = turns;
                    best_row = row;
                }
            }
        }
        std::vector<KeyString> keys(static_cast<std::size_t>(best_turns),
                                    program.control_keys.rotate_key);
        const KeyString& move =
            best_row < piece.row ? program.control_keys.up_key : program.control_keys.down_key;
        for (int step = 0; step < std::abs(best_row - piece.row); ++step) keys.push_back(move);
        keys.push_back(program.control_keys.drop_key);
        return keys;
    }

    static bool blocked(const Program& program, int first, int column, int row) {
        for (int i = first; i < first + 4; ++i) {
            const auto entry = static_cast<std::size_t>(i);
            const int r = row + program.shapes.dy[entry];
            if (r < 1 || r > program.geometry.rows ||
                cell_at(program, column + program.shapes.dx[entry], r) != 0) {
                return true;
            }
        }
        return false;
    }

    static int placement_value(const Program& program, int first, int column, int row) {
        while (!blocked(program, first, column + 1, row)) ++column;
        std::array<std::array<int, 2>, 4> cells{};
        for (int k = 0; k < 4; ++k) {
            const auto entry = static_cast<std::size_t>(first + k);
            cells[static_cast<std::size_t>(k)] = {column + program.shapes.dx[entry],
                                                  row + program.shapes.dy[entry]};
        }
        auto filled = [&](int c, int r) {
            for (const auto& cell : cells) {
                if (cell[0] == c && cell[1] == r) return true;
            }
            return cell_at(program, c, r) != 0;
        };
        int value = 0;
        for (const auto& cell : cells) {
            value += 4 * cell[0];
            if (!filled(cell[0] + 1, cell[1])) value -= 12;
            bool full = true;
            for (int r = 2; r <= program.geometry.rows - 1 && full; ++r) full = filled(cell[0], r);
            if (full) value += 40;
        }
        return value;
    }

    Snapshot snapshot(const Program& program) const {
        return take_snapshot(program, record_.tones.size());
    }

    static constexpr platform::Nanoseconds kTimeLimit = 600'000 * kStoryMs;

    double start_seconds_;
    bool replaying_ = false;
    Program* program_ = nullptr;
    platform::Nanoseconds now_ = 0;
    std::deque<TimedKey> timed_;
    StoryRecord record_;
    int greeting_tones_ = 0;
    int titles_ = 0;
    int games_ = 0;
    int pieces_ = 0;
    bool awaiting_piece_ = false;
    bool first_after_entry_ = false;
    bool rogue_forced_ = false;
};

// The story from start to end on a machine with these options, as its own or
// replaying the timed keys of an earlier run.
inline StoryRecord run_story(Story& story, platform::MachineOptions options) {
    platform::Machine machine(story, options);
    Program program(machine);
    story.attach(program);
    try {
        run_program(program);
    } catch (const platform::ProgramExit&) {
        story.record().ended_by_program = true;
    } catch (const StoryOver&) {
    }
    story.record().end = take_snapshot(program, story.record().tones.size());
    return story.record();
}

inline StoryRecord run_story(double seconds_since_midnight, platform::MachineOptions options) {
    Story story(seconds_since_midnight);
    return run_story(story, options);
}

inline StoryRecord replay_story(double seconds_since_midnight, const StoryRecord& played,
                                platform::MachineOptions options) {
    Story story(seconds_since_midnight, played);
    return run_story(story, options);
}

// Where two records differ, in words, allowing the second machine to be up to
// `lag` behind the first in time; empty when they agree.
inline std::string differences(const StoryRecord& first, const StoryRecord& second,
                               platform::Nanoseconds lag) {
    std::string out;
    auto note = [&out](const std::string& what) {
        if (out.size() < 2000) out += what + "\n";
    };
    auto late_by = [lag](platform::Nanoseconds a, platform::Nanoseconds b) {
        return b - a >= 0 && b - a <= lag;
    };
    auto compare = [&](const std::string& where, const Snapshot& a, const Snapshot& b) {
        if (!late_by(a.time, b.time)) {
            note(where + ": time " + std::to_string(a.time) + " against " + std::to_string(b.time));
        }
        if (a.random_state != b.random_state) note(where + ": generator state");
        if (a.score != b.score) note(where + ": score");
        if (a.mode != b.mode || a.screen != b.screen || a.palette != b.palette) {
            note(where + ": screen");
        }
        if (a.grid != b.grid) note(where + ": grid");
        if (a.tones != b.tones) note(where + ": tones so far");
    };
    if (first.landings.size() != second.landings.size()) note("number of landings");
    for (std::size_t i = 0; i < std::min(first.landings.size(), second.landings.size()); ++i) {
        compare("landing " + std::to_string(i + 1), first.landings[i], second.landings[i]);
    }
    if (first.titles.size() != second.titles.size()) note("returns to the title screen");
    for (std::size_t i = 0; i < std::min(first.titles.size(), second.titles.size()); ++i) {
        compare("title " + std::to_string(i + 2), first.titles[i], second.titles[i]);
    }
    compare("end", first.end, second.end);
    if (first.ended_by_program != second.ended_by_program) note("how the run ended");
    if (first.tones.size() != second.tones.size()) note("number of tones");
    for (std::size_t i = 0; i < std::min(first.tones.size(), second.tones.size()); ++i) {
        const platform::Tone& a = first.tones[i];
        const platform::Tone& b = second.tones[i];
        if (a.frequency != b.frequency || a.length_ticks != b.length_ticks ||
            a.follows_previous != b.follows_previous || !late_by(a.start, b.start) ||
            !late_by(a.end, b.end)) {
            note("tone " + std::to_string(i + 1) + ": " + std::to_string(a.frequency) + " Hz at " +
                 std::to_string(a.start) + " against " + std::to_string(b.frequency) + " Hz at " +
                 std::to_string(b.start));
        }
    }
    return out;
}

}  // namespace driftbox::test_support
