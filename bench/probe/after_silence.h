#pragma once

#include <vector>

#include "machine/tone.h"
#include "sound_recorder.h"

namespace driftbox::bench {

// The runs of tones that followed a rest of the sound device, read back from
// the sound as it was handed to the device.
struct AfterSilence {
    // How long after its moment each run's first tone was heard, in ms.
    std::vector<double> lateness_ms;
    // Each run of the title screen's four tones against the same tones laid
    // end to end in a synth of their own: the largest difference of a sample,
    // as a fraction of the wave's swing either side of rest. A tone a sample
    // out of place would differ by about a whole swing.
    std::vector<double> title_runs;
};

// `tones` and the recording on the host's clock.
AfterSilence analyse_after_silence(const SoundRecorder::Recording& sound,
                                   const std::vector<platform::Tone>& tones, int sample_rate);

}  // namespace driftbox::bench
