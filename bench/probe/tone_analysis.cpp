#include "tone_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>

namespace driftbox::bench {

namespace {

constexpr double kPitHz = 1193182.0;
constexpr double kSecondsPerTick = 65536.0 / kPitHz;

// The speaker's sound is shaped by a third-order Butterworth low-pass near
// 4.5 kHz, whose ringing smears each edge over a dozen samples. Multiplying
// by its denominator takes the poles out again and leaves a short symmetric
// smoothing, so edges stand apart even when a stop follows an edge closely.
constexpr double kShapingLowPassHz = 4500.0;
// Samples either side of an edge that belong to it once the low-pass is undone.
constexpr double kEdgeHalfWidth = 4.0;
// A tone's own spacing of edges differs from the next tone's by at least this.
constexpr double kSpacingTolerance = 0.15;

double divisor_frequency(double asked) {
    return asked > 0 ? kPitHz / std::round(kPitHz / asked) : 0.0;
}

std::vector<double> undo_low_pass(const std::vector<float>& samples, int sample_rate) {
    const double l = std::tan(std::numbers::pi * kShapingLowPassHz / sample_rate);
    const double pole = (l - 1.0) / (l + 1.0);
    const double norm = 1.0 / (1.0 + l + l * l);  // the pole pair has Q = 1
    const double pair1 = 2.0 * (l * l - 1.0) * norm;
    const double pair2 = (1.0 - l + l * l) * norm;
    // (1 + pole z^-1)(1 + pair1 z^-1 + pair2 z^-2)
    const double c1 = pole + pair1;
    const double c2 = pole * pair1 + pair2;
    const double c3 = pole * pair2;
    std::vector<double> out(samples.size());
    auto at = [&](std::size_t i, std::size_t back) {
        return i >= back ? static_cast<double>(samples[i - back]) : 0.0;
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        out[i] = at(i, 0) + c1 * at(i, 1) + c2 * at(i, 2) + c3 * at(i, 3);
    }
    return out;
}

struct Edge {
    double time = 0;    // in samples, up to a constant delay shared by every edge
    double height = 0;  // the step, always positive
    std::size_t peak = 0;
};

// Edges are the bumps of the sharpened stream's slope; each one's time is the
// centre of its bump, found with a window centred on it.
std::vector<Edge> find_edges(const std::vector<double>& sharp) {
    const std::size_t n = sharp.size();
    std::vector<double> slope(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) slope[i] = sharp[i] - sharp[i - 1];
    double peak = 0;
    for (double s : slope) peak = std::max(peak, std::abs(s));
    std::vector<Edge> edges;
    if (peak == 0) return edges;
    const double threshold = 0.25 * peak;
    const auto reach = static_cast<std::size_t>(kEdgeHalfWidth) + 1;
    for (std::size_t i = reach; i + reach < n; ++i) {
        const double sign = slope[i] > 0 ? 1.0 : -1.0;
        const double here = sign * slope[i];
        if (here < threshold) continue;
        bool top = true;
        for (std::size_t j = i - reach; j <= i + reach && top; ++j) {
            const double there = sign * slope[j];
            top = j < i ? there < here : (j == i || there <= here);
        }
        if (!top) continue;
        double centre = static_cast<double>(i);
        double mass = 0;
        for (int round = 0; round < 8; ++round) {
            double moment = 0;
            mass = 0;
            const auto first = static_cast<std::size_t>(std::floor(centre - kEdgeHalfWidth - 1));
            const auto last = static_cast<std::size_t>(std::ceil(centre + kEdgeHalfWidth + 1));
            for (std::size_t j = first; j <= last && j < n; ++j) {
                const double distance = std::abs(static_cast<double>(j) - centre);
                const double weight = std::clamp(kEdgeHalfWidth + 0.5 - distance, 0.0, 1.0);
                moment += weight * sign * slope[j] * static_cast<double>(j);
                mass += weight * sign * slope[j];
            }
            if (mass <= 0) break;
            centre = moment / mass;
        }
        edges.push_back({centre, mass, i});
    }
    return edges;
}

// The largest step between neighbouring samples of the stream itself in [from, to).
double largest_step(const std::vector<float>& samples, double from, double to) {
    double step = 0;
    const auto first = static_cast<std::size_t>(std::max(1.0, std::floor(from)));
    const auto last =
        static_cast<std::size_t>(std::min(static_cast<double>(samples.size()), std::ceil(to)));
    for (std::size_t i = first; i < last; ++i) {
        step = std::max(step, std::abs(static_cast<double>(samples[i]) - samples[i - 1]));
    }
    return step;
}

struct PlayedTone {
    double asked = 0;
    double half_period = 0;  // samples, from the divisor; 0 is silence
    double samples = 0;      // the asked length in samples
};

// One audible tone's edges read back: times of edges j = 0, 1, ... in units
// of half periods from `offset`.
struct ToneFit {
    std::vector<double> edges;
    double offset = 0;
    double half_period = 0;
    bool measured_period = false;
};

ToneFit fit_tone(const std::vector<double>& edges, double expected_half_period) {
    ToneFit fit;
    fit.edges = edges;
    fit.half_period = expected_half_period;
    const auto count = static_cast<double>(edges.size());
    if (edges.size() >= 2) {
        double mean_j = (count - 1) / 2.0;
        double mean_t = 0;
        for (double t : edges) mean_t += t;
        mean_t /= count;
        double sjt = 0;
        double sjj = 0;
        for (std::size_t j = 0; j < edges.size(); ++j) {
            const double dj = static_cast<double>(j) - mean_j;
            sjt += dj * (edges[j] - mean_t);
            sjj += dj * dj;
        }
        fit.half_period = sjt / sjj;
        fit.measured_period = true;
        fit.offset = mean_t - mean_j * fit.half_period;
    } else if (!edges.empty()) {
        fit.offset = edges.front();
    }
    return fit;
}

// Where a tone hands over to the next: the wave carries on at the new pitch
// from the same point of its half period, so both tones' edge lines are in the
// same phase there. Of the times where they are, the one nearest `near`.
double hand_over(const ToneFit& a, const ToneFit& b, double near) {
    const double spread = 1.0 / a.half_period - 1.0 / b.half_period;
    if (std::abs(spread) < 1e-12) return near;
    const double base = a.offset / a.half_period - b.offset / b.half_period;
    const double whole = std::round(near * spread - base);
    return (whole + base) / spread;
}

}  // namespace

ToneStreamFigures analyse_tone_stream(const std::vector<float>& samples, int sample_rate,
                                      const std::vector<AskedTone>& tones) {
    ToneStreamFigures figures;
    std::vector<PlayedTone> played;
    for (const AskedTone& tone : tones) {
        PlayedTone p;
        p.asked = tone.frequency;
        const double f = divisor_frequency(tone.frequency);
        const double half = f > 0 ? sample_rate / (2.0 * f) : 0.0;
        p.half_period = half >= 1.0 ? half : 0.0;
        p.samples = tone.length_ticks * kSecondsPerTick * sample_rate;
        played.push_back(p);
    }
    // Silence before the first sound and after the last blends into the
    // stream's own rest.
    std::size_t first = 0;
    while (first < played.size() && played[first].half_period == 0) ++first;
    std::size_t end = played.size();
    while (end > first && played[end - 1].half_period == 0) --end;
    if (first == end) {
        figures.problem = "no audible tone was played";
        return figures;
    }

    const std::vector<double> sharp = undo_low_pass(samples, sample_rate);
    const std::vector<Edge> edges = find_edges(sharp);
    if (edges.empty()) {
        figures.problem = "the stream is silent";
        return figures;
    }
    std::vector<double> heights;
    for (const Edge& e : edges) heights.push_back(e.height);
    std::nth_element(heights.begin(), heights.begin() + static_cast<long>(heights.size() / 2),
                     heights.end());
    const double full_height = heights[heights.size() / 2];
    auto is_half = [&](const Edge& e) { return e.height < 0.75 * full_height; };

    // Runs of sound in the stream: a half step out of rest, full steps, a half
    // step back to rest.
    struct Run {
        std::size_t onset;
        std::size_t stop;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (!is_half(edges[i])) continue;
        std::size_t j = i + 1;
        while (j < edges.size() && !is_half(edges[j])) ++j;
        if (j == edges.size()) {
            figures.problem = "the stream ends while a tone sounds";
            return figures;
        }
        runs.push_back({i, j});
        i = j;
    }
    // Runs of tones as played: audible tones between silent ones.
    struct Played {
        std::size_t first;
        std::size_t end;
    };
    std::vector<Played> wanted;
    for (std::size_t k = first; k < end;) {
        std::size_t k_end = k;
        while (k_end < end && played[k_end].half_period > 0) ++k_end;
        wanted.push_back({k, k_end});
        k = k_end;
        while (k < end && played[k].half_period == 0) ++k;
    }
    if (runs.size() != wanted.size()) {
        // More runs than were played means the stream fell silent inside one.
        double rest = 0;
        for (std::size_t r = 1; r < runs.size(); ++r) {
            rest = std::max(rest, edges[runs[r].onset].time - edges[runs[r - 1].stop].time);
        }
        figures.worst_gap = rest;
        figures.problem = "the stream has " + std::to_string(runs.size()) +
                          " runs of sound where " + std::to_string(wanted.size()) + " were played";
        return figures;
    }

    auto note_length = [&](double measured, const PlayedTone& tone) {
        figures.worst_length_error =
            std::max(figures.worst_length_error, std::abs(measured - tone.samples));
        ++figures.tones_measured;
    };
    double previous_stop = -1;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        const Played& span = wanted[r];
        const double onset = edges[run.onset].time;
        const double stop = edges[run.stop].time;
        if (previous_stop >= 0) {
            double silence = 0;
            for (std::size_t k = wanted[r - 1].end; k < span.first; ++k)
                silence += played[k].samples;
            PlayedTone rest;
            rest.samples = silence;
            note_length(onset - previous_stop, rest);
        }
        previous_stop = stop;

        // Edges to tones: a tone's edges keep its spacing; the first edge off
        // that spacing belongs to the next tone.
        const std::size_t count = span.end - span.first;
        std::vector<std::vector<double>> tone_edges(count);
        std::size_t k = 0;
        tone_edges[0].push_back(onset);
        for (std::size_t i = run.onset + 1; i < run.stop; ++i) {
            const double spacing = edges[i].time - edges[i - 1].time;
            const double off = std::abs(spacing - played[span.first + k].half_period);
            if (k + 1 < count && off > kSpacingTolerance) ++k;
            tone_edges[k].push_back(edges[i].time);
        }
        if (k + 1 != count) {
            figures.problem = "the stream changes pitch " + std::to_string(k) + " times where " +
                              std::to_string(count - 1) + " changes were played";
            return figures;
        }

        std::vector<ToneFit> fits;
        for (std::size_t t = 0; t < count; ++t) {
            // An edge near the end of a tone whose successor carries on with a
            // close spacing may be the successor's first.
            std::vector<double> sure = tone_edges[t];
            if (t + 1 < count && sure.size() >= 3) sure.pop_back();
            fits.push_back(fit_tone(sure, played[span.first + t].half_period));
            const PlayedTone& tone = played[span.first + t];
            if (fits.back().measured_period) {
                const double measured = sample_rate / (2.0 * fits.back().half_period);
                const double rounding = std::abs(divisor_frequency(tone.asked) - tone.asked);
                const double error = std::max(0.0, std::abs(measured - tone.asked) - rounding);
                figures.worst_pitch_error = std::max(figures.worst_pitch_error, error / tone.asked);
            }
        }

        // Steps: the wave's own edges inside each tone against those where the
        // sound starts, stops and changes pitch.
        auto own_step = [&](std::size_t t) {
            double step = 0;
            const std::vector<double>& list = tone_edges[t];
            for (std::size_t j = (t == 0 ? 1 : 0); j < list.size(); ++j) {
                step = std::max(step, largest_step(samples, list[j] - 6, list[j] + 6));
            }
            return step;
        };
        std::vector<double> own(count);
        for (std::size_t t = 0; t < count; ++t) own[t] = own_step(t);
        auto reference = [&](std::size_t t) {
            if (own[t] > 0) return own[t];
            return std::max(t > 0 ? own[t - 1] : 0.0, t + 1 < count ? own[t + 1] : 0.0);
        };
        const double start_step = largest_step(samples, onset - 48, onset + 6);
        const double stop_step = largest_step(samples, stop - 4, stop + 48);
        figures.start_stop_step = std::max(
            {figures.start_stop_step, start_step / reference(0), stop_step / reference(count - 1)});

        std::vector<double> starts{onset};
        for (std::size_t t = 0; t + 1 < count; ++t) {
            const double last = tone_edges[t].back();
            const double next = tone_edges[t + 1].front();
            // The handover lies after the last edge kept in the tone's fit.
            const double lower = fits[t].edges.back();
            const double at = hand_over(fits[t], fits[t + 1], (lower + next) / 2);
            starts.push_back(at);
            figures.worst_gap =
                std::max(figures.worst_gap, next - last -
                                                std::max(played[span.first + t].half_period,
                                                         played[span.first + t + 1].half_period));
            const double change_step = largest_step(samples, last - 6, next + 6);
            figures.pitch_change_step = std::max(
                figures.pitch_change_step, change_step / std::max(reference(t), reference(t + 1)));
        }
        starts.push_back(stop);
        for (std::size_t t = 0; t < count; ++t) {
            note_length(starts[t + 1] - starts[t], played[span.first + t]);
        }
    }
    return figures;
}

}  // namespace driftbox::bench
