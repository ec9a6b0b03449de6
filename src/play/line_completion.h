#pragma once

namespace driftbox {

struct Program;

inline constexpr int kNoFilledColumn = 999;
// Each full column taken out adds this to the score.
inline constexpr int kPointsPerLine = 10;

// Takes out every full column, scores and collapses it, repaints every filled
// inner cell and recomputes the leftmost filled column.
void clear_full_lines(Program& program);

}  // namespace driftbox
