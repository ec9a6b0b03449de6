#pragma once

#include <string>

namespace driftbox::bench {

// Reads the "name value" lines of every run and prints the one table: each
// figure's goal, the median measured and whether the goal is met. Returns
// false when the file cannot be read.
bool print_results_table(const std::string& path);

}  // namespace driftbox::bench
