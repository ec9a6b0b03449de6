/*
 * Rounds a requested pitch to a whole PIT divisor: 440 Hz gives 2712, which sounds at about 439.96
 * Hz.
 */
#include "machine/tone.h"

#include <algorithm>
#include <cmath>

namespace driftbox::platform {

int speaker_divisor(double asked) {
    // The negated test sends NaN to silence too.
    if (!(asked > 0.0)) return 0;
    return static_cast<int>(std::clamp(std::round(kPitHz / asked), 1.0, 65535.0));
}

double speaker_frequency(double asked) {
    const int divisor = speaker_divisor(asked);
    return divisor == 0 ? 0.0 : kPitHz / divisor;
}

}  // namespace driftbox::platform
