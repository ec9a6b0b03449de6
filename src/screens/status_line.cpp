#include "screens/status_line.h"

#include <string>
#include <string_view>

#include "play/chamber_grid.h"
#include "state/program.h"

namespace driftbox {

namespace {

constexpr int kRow = 28;
constexpr int kColumn = 17;
constexpr int kColour = 11;

constexpr std::string_view kSizeLabel = "Object size:";
constexpr std::string_view kSizeKeys = " (+/-)    Rogue pieces ";
// Three characters each, so flipping the switch never changes the length.
constexpr std::string_view kRogueStates = "OFFON ";
constexpr std::string_view kRogueKey = " (F1)";

// A two-digit size ends the line here; a one-digit size ends it one short.
constexpr int kLongestLineEnd = 63;

// print_number adds a sign position and one blank around the digits.
int printed_number_width(long long value) {
    return static_cast<int>(std::to_string(value).size()) + (value < 0 ? 1 : 2);
}

}  // namespace

void show_status_line(Program& program) {
    platform::Machine& machine = program.machine;
    const long long size = program.object_size();
    machine.set_text_colour(kColour);
    machine.set_text_cursor(kRow, kColumn);
    machine.print_text(kSizeLabel, false);
    machine.print_number(size, false);
    machine.print_text(kSizeKeys, false);
    const auto rogue = static_cast<std::size_t>(program.settings.rogue_pieces);
    machine.print_text(kRogueStates.substr(3 * rogue, 3), false);
    machine.print_text(kRogueKey, false);

    // Going from size 10 to 9 shortens the line by one; without this the old
    // last character would stay behind at its end.
    const int end_column = kColumn - 1 + static_cast<int>(kSizeLabel.size()) +
                           printed_number_width(size) + static_cast<int>(kSizeKeys.size()) + 3 +
                           static_cast<int>(kRogueKey.size());
    if (end_column < kLongestLineEnd) {
        machine.print_text(std::string(static_cast<std::size_t>(kLongestLineEnd - end_column), ' '),
                           false);
    }
    machine.print_text("", true);

    derive_geometry(program);
}

}  // namespace driftbox
