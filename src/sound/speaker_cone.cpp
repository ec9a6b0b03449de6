#include "sound/speaker_cone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace driftbox::platform {

namespace {

constexpr double kHighPassHz = 120.0;
constexpr double kLowPassHz = 4500.0;
// A third-order Butterworth is a real pole and a pole pair of Q 1.
constexpr double kPairQ = 1.0;
// Filter state this small is rounding left over from silence; dropping it keeps
// denormals out of a silent stream.
constexpr double kRest = 1e-15;

// The bilinear transform's frequency warp, so the cutoff lands where it is asked.
double warped(double hz, int sample_rate) {
    const double limited = std::min(hz, 0.45 * sample_rate);
    return std::tan(std::numbers::pi * limited / sample_rate);
}

}  // namespace

double SpeakerCone::Section::step(double x) {
    const double y = b0 * x + s1;
    s1 = b1 * x - a1 * y + s2;
    s2 = b2 * x - a2 * y;
    return y;
}

SpeakerCone::SpeakerCone(int sample_rate) {
    const double h = warped(kHighPassHz, sample_rate);
    const double l = warped(kLowPassHz, sample_rate);

    Section& high_pole = sections_[0];
    high_pole.b0 = 1.0 / (1.0 + h);
    high_pole.b1 = -high_pole.b0;
    high_pole.a1 = (h - 1.0) / (h + 1.0);

    Section& high_pair = sections_[1];
    const double hn = 1.0 / (1.0 + h / kPairQ + h * h);
    high_pair.b0 = hn;
    high_pair.b1 = -2.0 * hn;
    high_pair.b2 = hn;
    high_pair.a1 = 2.0 * (h * h - 1.0) * hn;
    high_pair.a2 = (1.0 - h / kPairQ + h * h) * hn;

    Section& low_pole = sections_[2];
    low_pole.b0 = l / (1.0 + l);
    low_pole.b1 = low_pole.b0;
    low_pole.a1 = (l - 1.0) / (l + 1.0);

    Section& low_pair = sections_[3];
    const double ln = 1.0 / (1.0 + l / kPairQ + l * l);
    low_pair.b0 = l * l * ln;
    low_pair.b1 = 2.0 * l * l * ln;
    low_pair.b2 = l * l * ln;
    low_pair.a1 = 2.0 * (l * l - 1.0) * ln;
    low_pair.a2 = (1.0 - l / kPairQ + l * l) * ln;
}

void SpeakerCone::process(float* samples, std::size_t count) {
    // At rest, silence stays silence: nothing to filter.
    const bool at_rest = std::all_of(sections_.begin(), sections_.end(),
                                     [](const Section& s) { return s.s1 == 0.0 && s.s2 == 0.0; });
    if (at_rest && std::all_of(samples, samples + count, [](float x) { return x == 0.0f; })) return;
    const bool silent_input = count > 0 && samples[count - 1] == 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        double x = samples[i];
        for (Section& section : sections_) x = section.step(x);
        samples[i] = static_cast<float>(x);
    }
    if (silent_input) {
        bool resting = true;
        for (const Section& section : sections_) {
            resting = resting && std::abs(section.s1) < kRest && std::abs(section.s2) < kRest;
        }
        if (resting) {
            for (Section& section : sections_) section.s1 = section.s2 = 0;
        }
    }
}

}  // namespace driftbox::platform
