#include "present/frames.h"

#include <array>
#include <cmath>

#include "state/program.h"

namespace driftbox {

namespace {

// Outermost first: dark, light, white, light, dark reads as a raised moulding.
constexpr std::array<int, 5> kBevelColours = {8, 7, 15, 7, 8};
constexpr int kOutlines = static_cast<int>(kBevelColours.size());

}  // namespace

void draw_bevel_frame(Program& program, int left, int top, int right, int bottom,
                      bool double_frame) {
    // The inner frame is the same moulding again, just inside the outer one.
    const int outlines = double_frame ? 2 * kOutlines : kOutlines;
    for (int k = 0; k < outlines; ++k) {
        program.machine.draw_box(left + k, top + k, right - k, bottom - k,
                                 kBevelColours[static_cast<std::size_t>(k % kOutlines)]);
    }
}

void framed_caption(Program& program, int row, int column, std::string_view caption) {
    platform::Machine& machine = program.machine;
    machine.set_text_cursor(row, column);
    machine.print_text(caption, false);
    const int length = static_cast<int>(caption.size());
    const int left = 8 * column - 23;
    const int top = 16 * row - 33;
    draw_bevel_frame(program, left, top, 8 * length + left + 30, top + 48, true);
}

void titled_frame(Program& program, int left_column, int top_row, int right_column, int bottom_row,
                  std::string_view title) {
    platform::Machine& machine = program.machine;
    draw_bevel_frame(program, 8 * left_column - 7, 16 * top_row - 10, 8 * right_column - 1,
                     16 * bottom_row - 6, false);
    // A half column goes to the even neighbour, as every real-to-integer
    // conversion of the game does; the default rounding mode of nearbyint.
    const int length = static_cast<int>(title.size());
    const double centre = (left_column + right_column - length - 2) / 2.0;
    machine.set_text_cursor(top_row, static_cast<int>(std::nearbyint(centre)));
    machine.print_text(title, false);
}

}  // namespace driftbox
