#pragma once

namespace driftbox {

struct Program;

// Lets a harness watch a game without changing it: the fuzzer and the soak run
// check their invariants here. The game calls these and ignores what they do.
class PlayObserver {
  public:
    virtual ~PlayObserver() = default;
    // SPACE on the title screen starts a game, with the score at 0.
    virtual void game_started(const Program&) {}
    // The game is over, or was given up with ESC; the best score is not yet
    // raised to its score.
    virtual void game_ended(const Program&) {}
    // A piece has been placed where it enters the chamber, before it falls.
    virtual void piece_entered(const Program&) {}
    // A piece has been written into the grid, before full columns are taken out.
    virtual void piece_landed(const Program&) {}
    // Full columns have been taken out after a landing.
    virtual void lines_cleared(const Program&) {}
};

}  // namespace driftbox
