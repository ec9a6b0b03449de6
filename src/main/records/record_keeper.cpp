/*
 * Gathers the session's lines in memory, passing them on to a second sink if there is one, and
 * hands over the settings at each game start and the session text at the end of each game with a
 * score.
 */
#include "main/records/record_keeper.h"

#include "machine/machine.h"
#include "main/records/game_settings_text.h"
#include "session/session_text.h"
#include "state/program.h"

namespace driftbox {

RecordKeeper::RecordKeeper(RecordKeeping& keeping, const platform::Machine& machine,
                           platform::LineSink* also)
    : keeping_(keeping), machine_(machine), also_(also), watch_(machine) {}

void RecordKeeper::write_line(std::string_view line) {
    text_ += line;
    text_ += '\n';
    if (also_ != nullptr) also_->write_line(line);
}

void RecordKeeper::game_started(const Program& program) {
    watch_.game_started(program);
    keeping_.game_settings_now(game_settings_of(program));
}

// watch_ must hear of the end first, since keep_record is given its last_game(). The closing line
// goes on a copy: text_ keeps growing, so a later game's record also holds the games before it.
void RecordKeeper::game_ended(const Program& program) {
    watch_.game_ended(program);
    if (program.score <= 0) return;
    // The recording stops here: a replay of it ends where this game ended.
    keeping_.keep_record(text_ + platform::closed_line(machine_.now()) + "\n", watch_.last_game());
}

}  // namespace driftbox
