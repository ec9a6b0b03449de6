#pragma once

namespace driftbox {

struct Program;

inline constexpr int kNoFilledColumn = 999;

// Takes out every full column, scores and collapses it, repaints every filled
// inner cell and recomputes the leftmost filled column.
void clear_full_lines(Program& program);

}  // namespace driftbox
