#pragma once

#include <array>
#include <cstddef>

namespace driftbox::platform {

// What a small speaker cone makes of the square wave: it cannot hold a level
// (a high-pass near 120 Hz) and cannot follow fast edges (a gentle low-pass
// near 4.5 kHz). Third-order Butterworth each, so neither rings.
class SpeakerCone {
  public:
    explicit SpeakerCone(int sample_rate);

    void process(float* samples, std::size_t count);

  private:
    // One section in transposed direct form II; a first-order one has b2 = a2 = 0.
    struct Section {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double s1 = 0, s2 = 0;
        double step(double x);
    };
    std::array<Section, 4> sections_;
};

}  // namespace driftbox::platform
