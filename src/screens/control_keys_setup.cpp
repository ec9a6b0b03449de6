#include "screens/control_keys_setup.h"

#include <array>
#include <string_view>

#include "state/program.h"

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

}  // namespace driftbox
