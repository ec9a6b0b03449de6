/*
 * Puts a fixed notice on a fresh text screen and holds there until the player hits SPACE. Entering
 * the screen comes first, then the notice lines and the graphics note in one colour. The prompt's
 * wording, the sounds and the key wait all belong to wait_for_space; this code only picks where
 * and in what colour the prompt appears.
 */
#include "screens/startup_notice.h"

#include <array>
#include <string_view>

#include "present/text_screen.h"
#include "screens/wait_for_space.h"
#include "state/program.h"

namespace driftbox {

namespace {

constexpr std::array<std::string_view, 9> kNotice = {
    "  DRIFTBOX - the falling-block game that drifts sideways",
    "  Version 1.0, a shareware release of Moonpuddle Softworks",
    "  This game is shareware. You may copy it and give it to anyone you like,",
    "  provided that the program is passed on complete and unchanged and that",
    "  nothing is charged for it beyond the cost of a disk and its postage.",
    "  If DRIFTBOX keeps you up past your bedtime, please register it: every",
    "  registration keeps the Moonpuddle kettle on and pays for new games.",
    "  DRIFTBOX comes as it is, with no warranty of any kind. It reads and writes",
    "  no files, so your disks are quite safe while you play.",
};
constexpr std::string_view kVgaNote = "  PLEASE NOTE - VGA graphics are needed to run this game..";

constexpr int kNoticeColour = 10;
constexpr int kPromptColour = 15;
constexpr int kPromptRow = 27;

}  // namespace

void startup_notice(Program& program) {
    platform::Machine& machine = program.machine;
    enter_text_screen(program);
    machine.set_text_colour(kNoticeColour);
    for (std::string_view line : kNotice) machine.print_text(line, true);
    machine.print_text("", true);
    machine.print_text(kVgaNote, true);

    // wait_for_space sets neither colour nor cursor, so both must be set before the call;
    // otherwise the prompt would follow the note in the note's colour.
    machine.set_text_colour(kPromptColour);
    machine.set_text_cursor(kPromptRow, 1);
    wait_for_space(program);
}

}  // namespace driftbox
