#include "screens/control_keys_setup.h"

#include <array>
#include <string_view>

#include "app/program.h"
#include "present/effects.h"

namespace driftbox {

namespace {

constexpr int kPromptColour = 10;

struct KeyPrompt {
    std::string_view prompt;
    KeyString ControlKeys::*key;
};

// The order in which the player is asked; it is also the order of the rows.
constexpr std::array<KeyPrompt, 5> kKeyPrompts = {{
    {"Hit key for ROTATE..", &ControlKeys::rotate_key},
    {"Hit key for DROP..", &ControlKeys::drop_key},
    {"Hit key for UP..", &ControlKeys::up_key},
    {"Hit key for DOWN..", &ControlKeys::down_key},
    {"Hit key for PAUSE..", &ControlKeys::pause_key},
}};

// No line end, so the prompt may stand on the last row without scrolling.
constexpr std::string_view kSpacePrompt = "                            Hit SPACE to continue..";
constexpr int kSweepStep = 10;

KeyString next_key(platform::Machine& machine) {
    KeyString key;
    while (key.empty()) key = machine.read_key();
    return key;
}

}  // namespace

void setup_control_keys(Program& program) {
    platform::Machine& machine = program.machine;
    machine.clear_screen();
    machine.set_text_colour(kPromptColour);
    // Keys typed ahead answer the prompts in turn, and any key is taken, even
    // one already given to another control.
    for (const KeyPrompt& entry : kKeyPrompts) {
        machine.print_text(entry.prompt, true);
        program.control_keys.*entry.key = next_key(machine);
    }
}

void wait_for_space(Program& program) {
    platform::Machine& machine = program.machine;
    machine.print_text(kSpacePrompt, false);
    sound_sweep(program, kSweepStep);
    sound_sweep(program, kSweepStep);
    while (machine.read_key() != ordinary_key(key_codes::kSpace)) {
    }
}

}  // namespace driftbox
