/*
 * Runs the program while a session is either written down or checked, and turns the way the run
 * stops into an ending. Both directions share one observer that reports landings to the session,
 * be it a writer or a player. The program stops by exception, so the handlers decide whether it
 * ended itself, the host stopped it or the recording ran out.
 */
#include "main/replay/recorded_session.h"

#include "app/run_program.h"
#include "machine/program_exit.h"
#include "session/replay/session_player.h"
#include "session/session_record.h"
#include "session/session_writer.h"
#include "state/play_observer.h"
#include "state/program.h"

namespace driftbox {

namespace {

// Tells the observer the program had before of every landing, so a harness
// may watch the same run, then notes it in the session: a writer or a player.
template <typename Session>
class LandingNotes : public PlayObserver {
  public:
    LandingNotes(Program& program, Session& session)
        : program_(program), session_(session), before_(program.observer) {
        // The old observer was saved in the initializer list; saving it after this line would make
        // before_ point at this object and each call recurse.
        program_.observer = this;
    }
    // Runs on exceptions too, so the program is not left with a pointer to a destroyed observer.
    ~LandingNotes() override { program_.observer = before_; }
    LandingNotes(const LandingNotes&) = delete;
    LandingNotes& operator=(const LandingNotes&) = delete;

    void game_started(const Program& program) override {
        if (before_ != nullptr) before_->game_started(program);
    }
    void game_ended(const Program& program) override {
        if (before_ != nullptr) before_->game_ended(program);
    }
    void piece_entered(const Program& program) override {
        if (before_ != nullptr) before_->piece_entered(program);
    }
    void piece_landed(const Program& program) override {
        // The earlier observer goes first, so it has seen the landing even if the session's check
        // then throws.
        if (before_ != nullptr) before_->piece_landed(program);
        session_.landed(program.score);
    }
    void lines_cleared(const Program& program) override {
        if (before_ != nullptr) before_->lines_cleared(program);
    }

  private:
    Program& program_;
    Session& session_;
    PlayObserver* before_;
};

}  // namespace

platform::SessionStart session_start_of(const StartingSettings& starting) {
    const ControlKeys& keys = starting.control_keys;
    return {.object_size = starting.object_size,
            .rogue_pieces = starting.rogue_pieces != 0,
            .control_keys = {keys.up_key, keys.down_key, keys.drop_key, keys.rotate_key,
                             keys.pause_key},
            .best_score = starting.high_score};
}

StartingSettings starting_settings_of(const platform::SessionStart& start) {
    StartingSettings starting;
    start_from(starting, start);
    return starting;
}

// Field by field, out of line and away from the code around the program's
// waits: the browser's build counts every byte of code.
void start_from(StartingSettings& starting, const platform::SessionStart& start) {
    starting.object_size = static_cast<std::int16_t>(start.object_size);
    starting.rogue_pieces = static_cast<std::int16_t>(start.rogue_pieces ? 1 : 0);
    starting.high_score = start.best_score;
    ControlKeys& keys = starting.control_keys;
    KeyString* const own[] = {&keys.up_key, &keys.down_key, &keys.drop_key, &keys.rotate_key,
                              &keys.pause_key};
    // The order of own must match the order in which session_start_of lists the keys: up, down,
    // drop, rotate, pause.
    for (std::size_t i = 0; i < start.control_keys.size(); ++i) *own[i] = start.control_keys[i];
}

void run_recorded(Program& program, platform::SessionWriter& writer) {
    const LandingNotes landings(program, writer);
    try {
        run_program(program);
    } catch (const platform::ProgramExit&) {
        // ProgramExit serves both for the program's own end and for a stop by the host; the writer
        // knows which it was.
        if (writer.program_has_ended()) {
            writer.write_exit(program.score, program.high_score);
        } else {
            writer.write_closed();
        }
        throw;
    }
}

ReplayOutcome run_replay(Program& program, platform::SessionPlayer& player) {
    // The settings must be in place before the program runs, or the replay would start from other
    // conditions than the recording.
    start_from(program.starting, player.record().starting);
    const LandingNotes landings(program, player);
    ReplayOutcome outcome;
    try {
        run_program(program);
    } catch (const platform::ProgramExit&) {
        // The host stopped the replay, which is no outcome of the recording, so the caller gets
        // the exception.
        if (!player.program_has_ended()) throw;
        if (player.record().end == platform::SessionEnd::kExit) {
            // A divergence thrown here leaves the function, as the handler below does not cover
            // its sibling.
            player.check_end(program.score, program.high_score);
        }
        outcome.program_ended = true;
    } catch (const platform::ReplayEnded&) {
    }
    outcome.landings_checked = player.landings_checked();
    return outcome;
}

}  // namespace driftbox
