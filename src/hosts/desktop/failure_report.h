#pragma once

#include <ostream>

namespace driftbox::platform {

// Writes the one line that says why the program stopped, for the exception
// being handled (to be called in a catch block): what the error says, or, for
// memory that could not be had, what the program was `doing` then. Writes
// nothing that needs memory of its own.
void report_failure(std::ostream& out, const char* doing);

// Flushes what the program printed to stdout (`out`); when that failed (a full
// device, a stream closed), says so in one line on `err` and returns false.
bool standard_output_written(std::ostream& out, std::ostream& err);

}  // namespace driftbox::platform
