/*
 * Takes the program through start-up, a loop of title screen and games, and the exit advert. The
 * stages hand nothing to each other directly: they work on the same Program, so the order of calls
 * carries the state. The starting values are copied into it first, and the title screen's outcome
 * is then read from last_key, which decides between another game and leaving.
 */
#include "app/run_program.h"

#include "play/cell_styles.h"
#include "play/chamber_grid.h"
#include "play/game_driver.h"
#include "play/shape_table.h"
#include "present/pacing.h"
#include "screens/exit_advert.h"
#include "screens/startup_notice.h"
#include "screens/title_screen.h"
#include "state/play_observer.h"
#include "state/program.h"

namespace driftbox {

namespace {

// Out of line: start-up waits for keys, and code in the functions that wait
// costs more in the browser's build.
[[gnu::noinline]] void take_starting_keys(Program& program) {
    program.control_keys = program.starting.control_keys;
}

}  // namespace

void start_up(Program& program) {
    program.settings.rogue_pieces = program.starting.rogue_pieces;
    program.machine.clear_screen();
    startup_notice(program);
    program.pacing.busy_wait_rounds = 1000;
    take_starting_keys(program);
    probe_retrace(program);
    enter_game_screen(program);
    program.geometry.cell_width = program.starting.object_size;
    program.geometry.cell_height = program.starting.object_size;
    derive_geometry(program);
    program.wall_style = 1;
    program.shape_count = 6;
    load_shape_table(program);
    program.high_score = program.starting.high_score;
}

void main_loop(Program& program) {
    for (;;) {
        title_screen(program);
        if (program.last_key == ordinary_key(key_codes::kEscape)) break;
        program.score = 0;
        if (program.observer) program.observer->game_started(program);
        new_game(program);
        play_game(program);
        if (program.observer) program.observer->game_ended(program);
        // Raised only after game_ended, so the observer is called with the high score as it stood
        // before this update; an equal score changes nothing.
        if (program.high_score < program.score) program.high_score = program.score;
    }
}

void run_program(Program& program) {
    start_up(program);
    main_loop(program);
    exit_advert(program);
    program.machine.end_program();
}

}  // namespace driftbox
