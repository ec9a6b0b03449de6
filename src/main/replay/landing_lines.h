#pragma once

#include <cstddef>
#include <ostream>

#include "machine/machine.h"
#include "state/play_observer.h"

namespace driftbox {

// A line for every landing of a run, from landing `from` on, for a script
// that looks for where two sessions part:
//   landing N MOMENT score=SCORE screen=DIGEST
// the landing's number from 1, its emulated moment in nanoseconds, the score
// and the screen's digest, as a session's land line has them.
class LandingLines : public PlayObserver {
  public:
    LandingLines(const platform::Machine& machine, std::ostream& out, std::size_t from);

    void piece_landed(const Program& program) override;

  private:
    const platform::Machine& machine_;
    std::ostream& out_;
    std::size_t from_;
    std::size_t landings_ = 0;
};

}  // namespace driftbox
