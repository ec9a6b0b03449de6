/*
 * Turns a live run into session text plus a RunRecord, replays that text into a ReplayRecord, and
 * compares the two. Both runs attach a LandingLog as the program's observer before starting, so
 * their snapshots are taken at the same event and can be matched by index. The closing state is
 * read from the program, machine and host after the run, however it ended. A session that cannot
 * be read or a replay that diverges is reported through `problem` instead of an exception.
 */
#pragma once

// A whole program run recorded on any host, and a recorded session replayed on
// the headless machine, each with a full record of every landing (not only the
// file's digests) to compare one with the other.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "main/replay/recorded_session.h"
#include "session/line_sink.h"
#include "session/replay/session_player.h"
#include "session/session_reader.h"
#include "session/session_writer.h"
#include "state/play_observer.h"
#include "state/program.h"

namespace driftbox::test_support {

// What the program showed and played up to one landing, in full.
struct LandingState {
    platform::Nanoseconds at = 0;
    Score score = 0;
    std::uint32_t random_state = 0;
    // Only how many tones had been played so far; their contents are compared once, over the whole
    // run, by same_tones.
    std::size_t tones = 0;
    int mode = 0;
    std::vector<std::uint8_t> pixels;
    std::array<platform::Rgb6, 256> palette{};

    bool operator==(const LandingState&) const = default;
};

// Tones match in order and field by field; the size check first keeps b[i] in range.
inline bool same_tones(const std::vector<platform::Tone>& a, const std::vector<platform::Tone>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].frequency != b[i].frequency || a[i].length_ticks != b[i].length_ticks ||
            a[i].start != b[i].start || a[i].end != b[i].end ||
            a[i].follows_previous != b[i].follows_previous) {
            return false;
        }
    }
    return true;
}

// Keeps a reference to the machine, so the machine must outlive the log. The tone count comes
// through a callback, which lets the log serve any host type that has tones().
class LandingLog : public PlayObserver {
  public:
    LandingLog(const platform::Machine& machine, std::function<std::size_t()> tone_count)
        : machine_(machine), tone_count_(std::move(tone_count)) {}

    void piece_landed(const Program& program) override {
        const platform::VgaDisplay& display = machine_.display();
        LandingState state;
        state.at = machine_.now();
        state.score = program.score;
        state.random_state = machine_.random().state();
        state.tones = tone_count_();
        state.mode = display.mode().number;
        // The size follows the current mode, 64000 pixels at 320x200 and 307200 at 640x480, so
        // snapshots from different modes differ in length too.
        const auto count = static_cast<std::size_t>(display.width() * display.height());
        state.pixels.assign(display.pixels(), display.pixels() + count);
        state.palette = display.palette();
        landings.push_back(std::move(state));
    }

    std::vector<LandingState> landings;

  private:
    const platform::Machine& machine_;
    std::function<std::size_t()> tone_count_;
};

// How a run ended, and everything it showed and played.
struct RunRecord {
    std::string session;  // the file's text
    std::vector<LandingState> landings;
    std::vector<platform::Tone> tones;
    // Stays false unless record_run sees ProgramExit and the writer confirms the end, or a
    // replay's outcome says so.
    bool program_ended = false;
    Score score = 0;
    Score best = 0;
    std::uint32_t random_state = 0;
    platform::Nanoseconds ended_at = 0;
    std::vector<std::uint8_t> last_screen;
};

// Returns a copy, since the record outlives the machine it was read from.
inline std::vector<std::uint8_t> screen_of(const platform::Machine& machine) {
    const platform::VgaDisplay& display = machine.display();
    return {display.pixels(), display.pixels() + display.width() * display.height()};
}

// Records the whole program on `host` until it ends, the host stops it
// (ProgramExit) or the host's script runs out (ScriptExhausted, or a
// std::logic_error from a test host): the last two leave a session cut short.
template <typename HostType>
RunRecord record_run(HostType& host, platform::MachineOptions options = {},
                     const StartingSettings& starting = {}) {
    platform::Machine machine(host, options);
    Program program(machine);
    // The same settings go to the writer below, so the session describes the start the program
    // really had.
    program.starting = starting;
    LandingLog log(machine, [&] { return host.tones().size(); });
    program.observer = &log;
    platform::StringLineSink sink;
    RunRecord run;
    {
        // The inner block destroys the writer before the sink's text is read, so nothing it may
        // still write on destruction is missed.
        platform::SessionWriter writer(sink, "test", machine, session_start_of(starting));
        try {
            run_recorded(program, writer);
        } catch (const platform::ProgramExit&) {
            // ProgramExit also arrives when the host stops the run, so the exception alone does
            // not prove the program ended; the writer is asked.
            run.program_ended = writer.program_has_ended();
        } catch (const platform::ScriptExhausted&) {
        } catch (const std::logic_error&) {
        }
    }
    // Reached after a caught exception as well, so a run cut short still yields its landings,
    // tones and score up to that point.
    run.session = sink.text();
    run.landings = log.landings;
    run.tones = host.tones();
    run.score = program.score;
    run.best = program.high_score;
    run.random_state = machine.random().state();
    run.ended_at = machine.now();
    run.last_screen = screen_of(machine);
    return run;
}

struct ReplayRecord {
    RunRecord run;
    ReplayOutcome outcome;
    std::string problem;  // the file's, or the divergence's
};

inline ReplayRecord replay_run(const std::string& text) {
    ReplayRecord replay;
    const platform::ReadSession read = platform::read_session(text);
    // Without a record there is nothing to run: the caller gets the reader's problem and an
    // otherwise default result.
    if (!read.record) {
        replay.problem = read.problem;
        return replay;
    }
    platform::HeadlessHost host;
    // The retrace setting comes from the session, so that the replay's machine is set up like the
    // recorded one.
    platform::Machine machine(host, {.retrace_visible = read.record->retrace_visible});
    Program program(machine);
    LandingLog log(machine, [&] { return host.tones().size(); });
    program.observer = &log;
    {
        platform::SessionPlayer player(*read.record, machine);
        try {
            // Assigned only if run_replay returns. After a divergence the outcome keeps its
            // defaults, while the landings logged before it are still copied below.
            replay.outcome = run_replay(program, player);
        } catch (const platform::ReplayDiverged& diverged) {
            replay.problem = diverged.what();
        }
    }
    replay.run.landings = log.landings;
    replay.run.tones = host.tones();
    replay.run.program_ended = replay.outcome.program_ended;
    replay.run.score = program.score;
    replay.run.best = program.high_score;
    replay.run.random_state = machine.random().state();
    replay.run.ended_at = machine.now();
    replay.run.last_screen = screen_of(machine);
    return replay;
}

// The replay showed and played what the recorded run did, landing by landing.
inline void expect_same_run(const RunRecord& recorded, const ReplayRecord& replay) {
    EXPECT_EQ(replay.problem, "");
    // Fatal, because the loop indexes both lists by the recorded count. It leaves only this
    // function; the calling test goes on.
    ASSERT_EQ(replay.run.landings.size(), recorded.landings.size());
    for (std::size_t i = 0; i < recorded.landings.size(); ++i) {
        const LandingState& a = recorded.landings[i];
        const LandingState& b = replay.run.landings[i];
        // Stops at the first landing that differs, as later ones would mostly repeat the same
        // difference. Landings are numbered from 1 in messages.
        ASSERT_EQ(b.at, a.at) << "landing " << i + 1;
        ASSERT_EQ(b.score, a.score) << "landing " << i + 1;
        ASSERT_EQ(b.random_state, a.random_state) << "landing " << i + 1;
        ASSERT_EQ(b.tones, a.tones) << "landing " << i + 1;
        // A plain truth check keeps whole pixel buffers out of the failure message.
        ASSERT_TRUE(b.mode == a.mode && b.pixels == a.pixels && b.palette == a.palette)
            << "the screen at landing " << i + 1;
    }
    EXPECT_TRUE(same_tones(replay.run.tones, recorded.tones))
        << replay.run.tones.size() << " tones replayed, " << recorded.tones.size() << " recorded";
    // The closing state is compared only for a run that reached its end; one cut short is held to
    // its landings and tones.
    if (recorded.program_ended) {
        EXPECT_TRUE(replay.outcome.program_ended);
        EXPECT_EQ(replay.run.ended_at, recorded.ended_at);
        EXPECT_EQ(replay.run.score, recorded.score);
        EXPECT_EQ(replay.run.best, recorded.best);
        EXPECT_EQ(replay.run.random_state, recorded.random_state);
        EXPECT_TRUE(replay.run.last_screen == recorded.last_screen) << "the last screen";
    }
    // The player's own count must agree too, which shows that it checked as many landings as were
    // recorded.
    EXPECT_EQ(replay.outcome.landings_checked, recorded.landings.size());
}

}  // namespace driftbox::test_support
