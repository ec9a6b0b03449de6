#pragma once

// A program on the headless machine, ready to play, and small readers of what
// it left on the screen and in the random generator.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/random_generator.h"
#include "play/chamber_grid.h"
#include "play/shape_table.h"
#include "screen_text.h"
#include "state/program.h"

namespace driftbox::test_support {

struct HeadlessProgram {
    explicit HeadlessProgram(double seconds_since_midnight = 12 * 3600.0,
                             platform::MachineOptions options = {})
        : host(seconds_since_midnight), machine(host, options), program(machine) {}

    // What start-up and the main loop do before play_game: the shape table,
    // the default geometry, a score of 0 and a fresh chamber.
    void start_game() {
        load_shape_table(program);
        derive_geometry(program);
        program.score = 0;
        new_game(program);
    }

    // Draws of random_unit since the generator held `state`.
    int draws_since(std::uint32_t state, int limit = 1 << 22) const {
        platform::RandomGenerator reference;
        reference.set_state(state);
        for (int draws = 0; draws <= limit; ++draws) {
            if (reference.state() == machine.random().state()) return draws;
            reference.unit();
        }
        throw std::runtime_error("the generator is not within reach of that state");
    }

    // The characters shown in `colour` on colour 0 from text cell (row, column)
    // on, '?' where a cell shows no character that way.
    std::string text_at(int row, int column, int length, int colour) const {
        return text_in_colour(machine.display(), row, column, length, colour);
    }

    char character_at(int row, int column, int colour) const {
        return character_in_colour(machine.display(), row, column, colour);
    }

    platform::HeadlessHost host;
    platform::Machine machine;
    Program program;
};

// The generator state whose next draw returns `value` / 2^24.
inline std::uint32_t state_before_draw(std::uint32_t value) {
    // s' = s * 16598013 + 12820163 (mod 2^24); the multiplier is odd, so it has
    // an inverse, found by Newton's iteration.
    constexpr std::uint32_t kMask = 0xFFFFFF;
    constexpr std::uint32_t kMultiplier = 16598013;
    std::uint32_t inverse = kMultiplier;
    for (int i = 0; i < 5; ++i) inverse *= 2 - kMultiplier * inverse;
    return ((value - 12820163u) * inverse) & kMask;
}

}  // namespace driftbox::test_support
