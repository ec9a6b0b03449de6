#pragma once

#include <cstdint>

#include "machine/timing.h"

namespace driftbox::platform {

// A place in a run where the machine looks outside itself (brings in the
// host's keys): the `look`-th such look, counted from 0, at emulated moment
// `at`. The program often looks several times at one moment (a poll that
// finds nothing, then the same poll again), and a key must come in at the same
// one of them for the program to see it at the same point.
struct Checkpoint {
    Nanoseconds at = 0;
    std::uint32_t look = 0;

    friend bool operator==(const Checkpoint&, const Checkpoint&) = default;
    friend bool operator<(const Checkpoint& a, const Checkpoint& b) {
        return a.at < b.at || (a.at == b.at && a.look < b.look);
    }
};

}  // namespace driftbox::platform
