/*
 * Writes a line of comparable state for each landing a run reports, from a chosen landing on.
 */
#include "main/replay/landing_lines.h"

#include "session/session_digest.h"
#include "session/session_text.h"
#include "state/program.h"

namespace driftbox {

LandingLines::LandingLines(const platform::Machine& machine, std::ostream& out, std::size_t from)
    : machine_(machine), out_(out), from_(from) {}

void LandingLines::piece_landed(const Program& program) {
    ++landings_;
    // Earlier landings are counted but not printed; a start of 0 or 1 prints them all.
    if (landings_ < from_) return;
    out_ << "landing " << landings_ << ' ' << machine_.now() << " score=" << program.score
         << " screen=" << platform::hex_text(platform::screen_digest(machine_.display()), 16)
         << '\n';
}

}  // namespace driftbox
