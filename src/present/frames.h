/*
 * Draws bevelled frames in pixels, and places captions and titles given in text rows and columns
 * of 16 by 8 pixels.
 */
#pragma once

#include <string_view>

namespace driftbox {

struct Program;

void draw_bevel_frame(Program& program, int left, int top, int right, int bottom,
                      bool double_frame);
void framed_caption(Program& program, int row, int column, std::string_view caption);
void titled_frame(Program& program, int left_column, int top_row, int right_column, int bottom_row,
                  std::string_view title);

}  // namespace driftbox
