/*
 * Runs the program with a session attached, either writing the session down or checking the run
 * against a recording. During the run a LandingNotes object stands in as the program's observer
 * and hands the score at each landing to the writer or the player, so both note the same moments.
 * Runs end by exceptions, and the catch blocks decide what kind of end it was.
 */
#include "main/recorded_session.h"

#include "app/run_program.h"
#include "machine/program_exit.h"
#include "session/session_player.h"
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
    // before_ is read in the initializer list, ahead of the body that replaces the observer. The
    // destructor puts it back, also when an exception leaves the run.
    LandingNotes(Program& program, Session& session)
        : program_(program), session_(session), before_(program.observer) {
        program_.observer = this;
    }
    ~LandingNotes() override { program_.observer = before_; }
    LandingNotes(const LandingNotes&) = delete;
    LandingNotes& operator=(const LandingNotes&) = delete;

    void piece_landed(const Program& program) override {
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

void run_recorded(Program& program, platform::SessionWriter& writer) {
    const LandingNotes landings(program, writer);
    try {
        run_program(program);
    } catch (const platform::ProgramExit&) {
        // The scores are written just for an exit that is the program's own; another one is noted
        // as closed. The rethrow carries the exit on to the caller.
        if (writer.program_has_ended()) {
            writer.write_exit(program.score, program.high_score);
        } else {
            writer.write_closed();
        }
        throw;
    }
}

ReplayOutcome run_replay(Program& program, platform::SessionPlayer& player) {
    const LandingNotes landings(program, player);
    ReplayOutcome outcome;
    try {
        run_program(program);
    } catch (const platform::ProgramExit&) {
        // An exit that the player does not count as the program's end is no outcome and goes on to
        // the caller, as does any exception not caught here.
        if (!player.program_has_ended()) throw;
        if (player.record().end == platform::SessionEnd::kExit) {
            player.check_end(program.score, program.high_score);
        }
        outcome.program_ended = true;
    } catch (const platform::ReplayEnded&) {
    }
    outcome.landings_checked = player.landings_checked();
    return outcome;
}

}  // namespace driftbox
