#include "screens/wait_for_space.h"

#include <string_view>

#include "present/sound_sweep.h"
#include "state/program.h"

namespace driftbox {

namespace {

// No line end, so the prompt may stand on the last row without scrolling.
constexpr std::string_view kSpacePrompt = "                            Hit SPACE to continue..";
constexpr int kSweepStep = 10;

}  // namespace

void wait_for_space(Program& program) {
    platform::Machine& machine = program.machine;
    machine.print_text(kSpacePrompt, false);
    sound_sweep(program, kSweepStep);
    sound_sweep(program, kSweepStep);
    while (machine.read_key() != ordinary_key(key_codes::kSpace)) {
    }
}

}  // namespace driftbox
