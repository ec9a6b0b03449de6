#pragma once

#include <sys/types.h>

#include "key_lag.h"
#include "key_sender.h"
#include "recording_host.h"
#include "results.h"

namespace driftbox::bench {

// The whole desktop session, typed from a second thread while the game runs:
// every wait for a key measured for CPU and wakeups once its tones have died
// away (the game's threads: the script's own is left out), the title screen's
// and play's input latency, the pacing and CPU of a drifting piece, a game
// dropped to its end, the memory after it, and the advert; every press is told
// to `lag`. Throws std::runtime_error when the game does not get where the
// script expects it.
void run_session_script(RecordingHost& host, const KeySender& keys, KeyLag& lag, pid_t xvfb,
                        double frame_ms, Results& results);

// Intervals between pixel steps of one steerable piece at two frames a step,
// each piece's first left out.
std::vector<double> pacing_intervals_ms(const std::vector<PieceStep>& steps);

}  // namespace driftbox::bench
