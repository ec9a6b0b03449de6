/*
 * Rounds a frequency to one that a whole divisor gives.
 */
#include "platform/tone.h"

#include <algorithm>
#include <cmath>

namespace driftbox::platform {

double speaker_frequency(double asked) {
    // Negated so that NaN also returns 0.
    if (!(asked > 0.0)) return 0.0;
    const double divisor = std::clamp(std::round(kPitHz / asked), 1.0, 65535.0);
    return kPitHz / divisor;
}

}  // namespace driftbox::platform
