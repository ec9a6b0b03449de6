#include "sound/band_limited_square.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace driftbox::platform {

namespace {

__extension__ typedef __int128 Wide;  // ns times a sample rate overflow 64 bits within a day

constexpr int kTaps = 32;     // the impulse's span, centred 16 samples after its edge
constexpr int kPhases = 256;  // edge times are resolved to 1/256 sample, then interpolated
// A cutoff at a quarter of the sample rate leaves the Kaiser window's whole
// transition band below Nyquist, so nothing above it folds back; the speaker
// cone after it passes nothing up there anyway.
constexpr double kCutoff = 0.25;
constexpr double kKaiserBeta = 9.0;  // about 90 dB down in the stop band

double bessel_i0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// kPhases + 1 rows of kTaps: row p is the impulse for an edge p / kPhases of a
// sample after a sample's start, tap j landing j + 1 samples later. Each row
// sums to exactly 1, so every edge steps the wave by exactly its height.
const std::vector<double>& impulse_table() {
    static const std::vector<double> table = [] {
        std::vector<double> rows((kPhases + 1) * kTaps);
        const double half_span = kTaps / 2.0;
        for (int p = 0; p <= kPhases; ++p) {
            double* row = &rows[static_cast<std::size_t>(p * kTaps)];
            double total = 0;
            for (int j = 0; j < kTaps; ++j) {
                const double x = j + 1 - static_cast<double>(p) / kPhases - half_span;
                const double r = x / half_span;
                const double window =
                    std::abs(r) < 1.0 ? bessel_i0(kKaiserBeta * std::sqrt(1.0 - r * r)) : 0.0;
                const double arg = std::numbers::pi * 2.0 * kCutoff * x;
                row[j] = (x == 0.0 ? 1.0 : std::sin(arg) / arg) * window;
                total += row[j];
            }
            for (int j = 0; j < kTaps; ++j) row[j] /= total;
        }
        return rows;
    }();
    return table;
}

}  // namespace

std::int64_t sample_at(Nanoseconds t, int sample_rate) {
    const Wide scaled = static_cast<Wide>(std::max<Nanoseconds>(t, 0)) * sample_rate;
    return static_cast<std::int64_t>((scaled + kNanosecondsPerSecond / 2) / kNanosecondsPerSecond);
}

BandLimitedSquare::BandLimitedSquare(int sample_rate, double amplitude)
    : sample_rate_(sample_rate), amplitude_(amplitude) {
    impulse_table();
}

void BandLimitedSquare::queue(const Tone& tone) {
    queue(tone_samples(tone, sample_rate_));
}

void BandLimitedSquare::queue(const ToneSamples& tone) {
    if (tone.length <= 0) return;
    const double frequency = tone.divisor > 0 ? kPitHz / tone.divisor : 0.0;
    // Above half the sample rate the wave flips more than once a sample; no
    // speaker cone follows that, so it is heard as what it is: nothing.
    const double half_period = frequency > 0 ? sample_rate_ / (2.0 * frequency) : 0.0;
    queue_.push_back({half_period >= 1.0 ? half_period : 0.0, tone.length});
}

std::int64_t BandLimitedSquare::queued_samples() const {
    std::int64_t samples = active_ ? segment_begin_ + segment_.samples - position_ : 0;
    for (const Segment& segment : queue_) samples += segment.samples;
    return std::max<std::int64_t>(samples, 0);
}

void BandLimitedSquare::queue_silence(std::int64_t samples) {
    if (samples > 0) queue_.push_back({0.0, samples});
}

void BandLimitedSquare::add_edge(double fraction, double step) {
    if (step == 0.0) return;
    const std::vector<double>& table = impulse_table();
    const double phase = std::clamp(fraction, 0.0, 1.0) * kPhases;
    const int row = std::min(static_cast<int>(phase), kPhases - 1);
    const double blend = phase - row;
    const double* a = &table[static_cast<std::size_t>(row * kTaps)];
    const double* b = a + kTaps;
    for (int j = 0; j < kTaps; ++j) {
        const std::size_t slot = static_cast<std::size_t>(position_ + 1 + j) & (kPendingSize - 1);
        pending_[slot] += step * (a[j] + blend * (b[j] - a[j]));
    }
    last_edge_at_ = position_;
}

void BandLimitedSquare::start_segment(const Segment& segment) {
    // How far the wave is into its current half period, when it is swinging.
    const bool swinging = level_ != 0.0 && segment_.half_period > 0;
    const double left =
        swinging ? (edge_at_ - static_cast<double>(segment_.samples)) / segment_.half_period : 1.0;
    segment_ = segment;
    segment_begin_ = position_;
    active_ = true;
    if (segment.half_period <= 0) {
        add_edge(0.0, -level_);
        level_ = 0;
    } else if (swinging) {
        // A new pitch carries on from where the old one is in its half
        // period: no extra edge, and edges never closer than the higher
        // tone's own.
        edge_at_ = left * segment.half_period;
    } else {
        // Out of rest the wave goes high for a whole half period, as the
        // timer's output does when it is started.
        add_edge(0.0, amplitude_);
        level_ = amplitude_;
        edge_at_ = segment.half_period;
    }
}

void BandLimitedSquare::finish_stream() {
    add_edge(0.0, -level_);
    level_ = 0;
}

void BandLimitedSquare::render(float* out, std::size_t count) {
    // The device asks for sound all the time; most of it is rest, which is
    // exactly 0 once the last edge has been summed in.
    if (idle() && level_ == 0.0 && position_ > last_edge_at_ + kTaps) {
        std::fill(out, out + count, 0.0f);
        position_ += static_cast<std::int64_t>(count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (active_ && position_ - segment_begin_ >= segment_.samples) {
            active_ = false;
            if (queue_.empty()) finish_stream();
        }
        if (!active_ && !queue_.empty()) {
            start_segment(queue_.front());
            queue_.pop_front();
        }
        if (active_ && segment_.half_period > 0) {
            // Edges that fall within this sample. One due exactly on the
            // segment's end is left to the next segment.
            const double into = static_cast<double>(position_ - segment_begin_);
            while (edge_at_ < into + 1.0) {
                add_edge(edge_at_ - into, -2.0 * level_);
                level_ = -level_;
                edge_at_ += segment_.half_period;
            }
        }
        const std::size_t slot = static_cast<std::size_t>(position_) & (kPendingSize - 1);
        sum_ += pending_[slot];
        pending_[slot] = 0;
        // Once the last edge has been summed in, silence is exactly 0, not
        // whatever rounding the sum has gathered.
        if (level_ == 0.0 && position_ > last_edge_at_ + kTaps) sum_ = 0;
        out[i] = static_cast<float>(sum_);
        ++position_;
    }
}

}  // namespace driftbox::platform
