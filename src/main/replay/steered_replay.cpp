/*
 * Replays a session in a window while the viewer pauses, steps, seeks between landings or takes
 * the game over. The program can only run forward, so going back throws out of the current run and
 * starts another from the beginning, seeking to the wanted landing. Each run has its own machine,
 * program and player, while the host, the recorder and the status text last across runs. Landings
 * drive the steering: each is counted, checked or written, and compared with the landing to stop
 * at. A take-over is first wanted, then carried out when the player next asks.
 */
#include "main/replay/steered_replay.h"

#include <memory>
#include <string>
#include <utility>

#include "app/run_program.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "main/replay/recorded_session.h"
#include "session/replay/replay_host.h"
#include "session/replay/replay_recorder.h"
#include "session/replay/session_player.h"
#include "session/session_writer.h"
#include "state/play_observer.h"
#include "state/program.h"

namespace driftbox {

namespace {

using platform::Nanoseconds;
using platform::ReplayHost;
using platform::ReplayRequest;
using Pace = platform::ReplayHost::Pace;

// Thrown out of a run of the program to play the recording again from its
// start, seeking to `landing`: the only way back.
struct SeekBack {
    std::size_t landing;
};

// While seeking, the status changes this often at most.
constexpr Nanoseconds kSeekStatusInterval = 100'000'000;

// "1:05" for 65 seconds.
std::string clock_text(Nanoseconds since_start) {
    // Fractions of a second are cut off, and minutes are not carried into hours: 3725 seconds
    // gives "62:05".
    const long long seconds = since_start / platform::kNanosecondsPerSecond;
    std::string text = std::to_string(seconds % 60);
    if (text.size() < 2) text.insert(0, "0");
    return std::to_string(seconds / 60) + ":" + text;
}

class SteeredReplay : public PlayObserver, public platform::ReplaySteering {
  public:
    SteeredReplay(platform::Host& window, const platform::SessionRecord& record,
                  const SteeredReplayOptions& options)
        : record_(record), options_(options), host_(window, options.speed) {
        // The host gets a pointer to this object, which is why copying is deleted.
        host_.steer_with(this);
        if (options_.record_to != nullptr) {
            recorder_.emplace(*options_.record_to, record_, options_.program_version);
        }
    }
    SteeredReplay(const SteeredReplay&) = delete;
    SteeredReplay& operator=(const SteeredReplay&) = delete;

    SteeredOutcome run() {
        std::optional<std::size_t> target = options_.take_over ? options_.take_over : options_.from;
        // Taking over has priority over --from as the first target, and its landing is also kept
        // apart so that stop_here can tell a hand-over from a pause.
        take_over_at_ = options_.take_over;
        for (;;) {
            try {
                return attempt(target);
            } catch (const SeekBack& back) {
                // The run has been unwound by now, so the next attempt starts from clean run
                // state.
                target = back.landing;
            }
        }
    }

    void piece_landed(const Program& program) override;
    void requested(ReplayRequest request) override;
    void pace_changed() override { show(true); }

  private:
    // What a run holds that the steering reaches into; let go of at its end.
    struct RunParts {
        SteeredReplay& steering;
        ~RunParts() {
            steering.writer_.reset();
            steering.player_ = nullptr;
            steering.machine_ = nullptr;
        }
    };

    // One run of the program from the start, seeking to `target` first.
    SteeredOutcome attempt(std::optional<std::size_t> target);
    SteeredOutcome ended(const platform::ProgramExit& exit, const Program& program);
    // A replay that stopped without a hand-over: what it played, and its end.
    void write_end(const Program& program, bool program_ended);
    // Paused at the landing just reached, or handed over there.
    void stop_here();
    bool hand_over();
    void show(bool now);
    std::string status() const;

    // Held by reference, as the options are: both must outlive the replay.
    const platform::SessionRecord& record_;
    const SteeredReplayOptions& options_;
    ReplayHost host_;
    std::optional<platform::ReplayRecorder> recorder_;
    // Survives a seek back, and is cleared when a stop falls on exactly this landing.
    std::optional<std::size_t> take_over_at_;

    // The run under way.
    platform::Machine* machine_ = nullptr;
    platform::SessionPlayer* player_ = nullptr;
    std::unique_ptr<platform::SessionWriter> writer_;
    std::size_t landings_ = 0;
    Score score_ = 0;
    Nanoseconds landed_at_ = 0;  // since the recording's start
    // The landing to stop at; empty while playing freely.
    std::optional<std::size_t> stop_at_;
    // The replay's clock where it last stopped at a landing: still there
    // while it reads the same.
    Nanoseconds stopped_clock_ = -1;
    bool take_over_wanted_ = false;
    // Whether the game waits for a key after the hand-over instead of going on at once.
    bool hold_after_ = false;
    bool handed_over_ = false;
    std::size_t taken_over_after_ = 0;
    Nanoseconds taken_over_at_ = 0;

    Nanoseconds last_status_ = 0;
    std::string shown_;
};

SteeredOutcome SteeredReplay::attempt(std::optional<std::size_t> target) {
    // The hand-over flags need no reset: once a take-over is wanted or done, requested() ignores
    // further requests, so no SeekBack can follow.
    landings_ = 0;
    score_ = 0;
    landed_at_ = 0;
    stop_at_.reset();
    stopped_clock_ = -1;
    if (target && *target > 0) {
        stop_at_ = target;
        // Seeking back, the window keeps the picture it had.
        host_.seek(platform::VgaDisplay{});
    }
    platform::Machine machine(host_, {.retrace_visible = record_.retrace_visible});
    Program program(machine);
    start_from(program.starting, record_.starting);
    platform::SessionPlayer player(record_, machine);
    // Declared after the machine and the player, so it is destroyed before them, also when
    // SeekBack passes through, and the members do not outlive what they point at.
    const RunParts parts{*this};
    machine_ = &machine;
    player_ = &player;
    player.hand_over_when([this](const platform::Checkpoint&) { return hand_over(); });
    program.observer = this;
    // Landing 0 is the start, which piece_landed never reports, so the stop is made before the
    // program runs.
    if (target && *target == 0) stop_here();
    show(true);

    SteeredOutcome outcome;
    try {
        run_program(program);
    } catch (const platform::ProgramExit& exit) {
        outcome = ended(exit, program);
    } catch (const platform::ReplayEnded&) {
        outcome.end = SteeredEnd::kRecordingEnds;
        write_end(program, false);
    } catch (const platform::ReplayDiverged& diverged) {
        // No end is written for a divergence, so write_end is not called here.
        outcome.end = SteeredEnd::kDiffers;
        outcome.problem = diverged.what();
    }
    outcome.landings_checked = player.landings_checked();
    outcome.ended_at = machine.now();
    outcome.taken_over_after = taken_over_after_;
    outcome.taken_over_at = taken_over_at_;
    return outcome;
}

// Sorts out an exit by who caused it. After a hand-over the recording no longer matters and the
// player's own game is closed off; before one, the exit is either the viewer's or the program's,
// and the program's is checked against the recording.
SteeredOutcome SteeredReplay::ended(const platform::ProgramExit& exit, const Program& program) {
    SteeredOutcome outcome;
    outcome.exit_code = exit.code;
    if (handed_over_) {
        outcome.end = SteeredEnd::kPlayedOn;
        if (writer_ != nullptr && writer_->program_has_ended()) {
            outcome.program_ended = true;
            writer_->write_exit(program.score, program.high_score);
        } else if (writer_ != nullptr) {
            writer_->write_closed();
        }
        return outcome;
    }
    if (!player_->program_has_ended()) {
        outcome.end = host_.left() ? SteeredEnd::kLeft : SteeredEnd::kClosed;
        write_end(program, false);
        return outcome;
    }
    // Called from inside a handler of attempt(), whose handler for divergence beside it would not
    // catch this one, so it is caught here.
    try {
        if (record_.end == platform::SessionEnd::kExit) {
            player_->check_end(program.score, program.high_score);
        }
    } catch (const platform::ReplayDiverged& diverged) {
        outcome.end = SteeredEnd::kDiffers;
        outcome.problem = diverged.what();
        return outcome;
    }
    outcome.end = SteeredEnd::kAsRecorded;
    outcome.program_ended = true;
    write_end(program, true);
    return outcome;
}

void SteeredReplay::write_end(const Program& program, bool program_ended) {
    if (!recorder_) return;
    writer_ = recorder_->write_on(*player_, *machine_);
    if (program_ended) {
        // The writer is told of the program's end and its moment before the exit line is written.
        writer_->program_ended(machine_->now());
        writer_->write_exit(program.score, program.high_score);
    } else {
        writer_->write_closed();
    }
}

void SteeredReplay::piece_landed(const Program& program) {
    ++landings_;
    // A landing goes to one side only: to the player for checking until the hand-over, to the
    // writer, if there is one, afterwards.
    if (handed_over_) {
        if (writer_ != nullptr) writer_->landed(program.score);
    } else {
        player_->landed(program.score);
    }
    score_ = program.score;
    landed_at_ = machine_->now() - record_.start;
    // Cleared before stopping, so that playing on does not stop again at the next landing.
    if (stop_at_ && landings_ >= *stop_at_) {
        stop_at_.reset();
        stop_here();
    }
    show(false);
}

void SteeredReplay::stop_here() {
    if (take_over_at_ && *take_over_at_ == landings_) {
        take_over_at_.reset();
        take_over_wanted_ = true;
        hold_after_ = true;
        // This only asks; the change itself happens in hand_over(), when the player calls it.
        host_.hand_over_soon();
        return;
    }
    host_.pause();
    stopped_clock_ = host_.now();
}

void SteeredReplay::requested(ReplayRequest request) {
    // From the moment a take-over is wanted the recording can no longer be steered.
    if (handed_over_ || take_over_wanted_) return;
    switch (request) {
        case ReplayRequest::kNextLanding:
            // Past the recording's last check there is no landing to seek to.
            if (!record_.landings.empty() && landings_ >= record_.landings.size()) return;
            stop_at_ = landings_ + 1;
            host_.seek(machine_->display());
            break;
        case ReplayRequest::kPreviousLanding: {
            // Paused right at landing 5, this goes to landing 4; once the replay has moved on from
            // it, the first request goes back to 5 itself. At landing 0 it starts over.
            const bool at_stop = host_.paused() && host_.now() == stopped_clock_;
            const std::size_t back = at_stop && landings_ > 0 ? landings_ - 1 : landings_;
            stop_at_ = back;
            host_.seek(machine_->display());
            // Unwinds through run_program and attempt(), neither of which turns it into an
            // outcome, up to the loop in run().
            throw SeekBack{back};
        }
        case ReplayRequest::kStep:
            // Stops at the next landing as a seek does, but gets there at playing pace.
            stop_at_ = landings_ + 1;
            host_.play_on();
            break;
        case ReplayRequest::kTakeOver:
            // Taken over while paused, the game waits for the player's first key.
            hold_after_ = host_.paused();
            take_over_wanted_ = true;
            host_.hand_over_soon();
            break;
    }
}

// The player's callback: false until a take-over is wanted, then true once, after the game has
// been switched to live play. The landing and moment are noted first, since the outcome and the
// status line report them.
bool SteeredReplay::hand_over() {
    if (!take_over_wanted_) return false;
    take_over_wanted_ = false;
    handed_over_ = true;
    taken_over_after_ = landings_;
    taken_over_at_ = machine_->now();
    // The writer made here receives the landings that follow, and ended() writes its end.
    if (recorder_) {
        writer_ = recorder_->write_on(*player_, *machine_);
    } else {
        // The player's checks end here, and so does its watching.
        machine_->watch_session(nullptr);
    }
    host_.go_live(hold_after_);
    if (options_.handed_over) options_.handed_over();
    return true;
}

void SteeredReplay::show(bool now) {
    if (!options_.show_status) return;
    // Measured on the window's clock, not the replay's, which runs at another pace while seeking.
    // An update 50 ms after the last is dropped, not delayed; `now` bypasses the limit.
    if (host_.pace() == Pace::kSeeking && !now) {
        const Nanoseconds t = host_.window_now();
        if (t - last_status_ < kSeekStatusInterval) return;
        last_status_ = t;
    }
    std::string text = status();
    // Landings and changes of pace can yield the same text, which is not sent again.
    if (text == shown_) return;
    shown_ = std::move(text);
    options_.show_status(shown_);
}

// With 8 recorded landings, a seek to 5 that has reached 2 reads "seeking landing 5 of 8, at 2".
// The total is left out when the recording has no landings, and after a hand-over, when the count
// may pass it.
std::string SteeredReplay::status() const {
    const std::size_t recorded = record_.landings.size();
    const std::string of = recorded > 0 ? " of " + std::to_string(recorded) : "";
    if (host_.pace() == Pace::kSeeking) {
        return "DRIFTBOX replay: seeking landing " + std::to_string(stop_at_.value_or(0)) + of +
               ", at " + std::to_string(landings_);
    }
    std::string text = handed_over_ ? "DRIFTBOX: your game from landing " +
                                          std::to_string(taken_over_after_) + "; landing " +
                                          std::to_string(landings_)
                                    : "DRIFTBOX replay: landing " + std::to_string(landings_) + of;
    text += ", score " + std::to_string(score_) + ", " + clock_text(landed_at_);
    if (host_.paused()) text += ", paused";
    if (host_.held()) text += ", any key plays on";
    return text;
}

}  // namespace

SteeredOutcome run_steered_replay(platform::Host& window, const platform::SessionRecord& record,
                                  const SteeredReplayOptions& options) {
    SteeredReplay replay(window, record, options);
    return replay.run();
}

}  // namespace driftbox
