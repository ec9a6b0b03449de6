/*
 * Replays a session record on a machine of its own and returns either the result of its last game
 * or the reason why it is refused. A GameWatch notes the machine's time as games start and end.
 * After the replay, that last end is compared with the end of the record, and the two must be the
 * same moment.
 */
#include "main/records/record_check.h"

#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "main/replay/recorded_session.h"
#include "play/line_completion.h"
#include "session/replay/session_player.h"
#include "session/session_text.h"
#include "state/program.h"

namespace driftbox {

void GameWatch::game_started(const Program&) {
    started_at_ = machine_.now();
}

void GameWatch::game_ended(const Program& program) {
    ended_at_ = machine_.now();
    last_.replays = true;
    last_.object_size = program.object_size();
    last_.rogue_pieces = program.settings.rogue_pieces != 0;
    last_.score = program.score;
    // A whole-number division: points short of a full line's worth are dropped.
    last_.lines = program.score / kPointsPerLine;
    last_.length = ended_at_ - started_at_;
}

platform::RecordCheck check_record(const platform::SessionRecord& record) {
    platform::HeadlessHost host;
    return check_record(record, host);
}

platform::RecordCheck check_record(const platform::SessionRecord& record, platform::Host& host) {
    platform::RecordCheck check;
    platform::Machine machine(host, {.retrace_visible = record.retrace_visible});
    Program program(machine);
    GameWatch watch(machine);
    // The watch has to be in place before the run, as its ended_at() stays -1 until it hears of a
    // game's end.
    program.observer = &watch;
    try {
        // Built inside the try, so a divergence thrown this early is reported in the same way.
        platform::SessionPlayer player(record, machine);
        run_replay(program, player);
    } catch (const platform::ReplayDiverged& diverged) {
        check.problem = diverged.what();
        return check;
    } catch (const platform::ProgramExit&) {
        check.problem = "the replay ends the program where its recording does not";
        return check;
    }
    // A record ends where its game does: a session that goes on past its last
    // game (or has none) is a session, not a record.
    if (!watch.any_ended() || record.end != platform::SessionEnd::kClosed ||
        watch.ended_at() != record.end_at) {
        check.problem =
            "it does not end where a game ends (at " + platform::moment_text(record.end_at) + ")";
        return check;
    }
    return watch.last_game();
}

}  // namespace driftbox
