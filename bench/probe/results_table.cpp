/*
 * Turns the figures gathered over a number of runs into a goal-by-goal table on standard output.
 * Lines are first grouped by name, so that a figure repeated across runs becomes a list of values.
 * Rows are then built as finished text in the order they will be printed, through the `add` helper
 * for a single figure, or by hand where several figures share a row or the judging is not a plain
 * median. Column widths are known once all rows exist, so printing waits until then. A figure that
 * is absent from the file leaves its row in place as "not measured", so a gap shows without
 * stopping the rest.
 */
#include "results_table.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "stats.h"

namespace driftbox::bench {

namespace {

// About 28.536 ms, the same 2/70.086 s that the pacing row gives as its goal.
constexpr double kIdealStepMs = 2.0 / 70.086 * 1000.0;
// About 263.64 samples. It is printed beside the tone length error for scale and plays no part in
// judging it.
constexpr double kToneSamples = 0.1 * 65536.0 / 1193182.0 * 48000.0;

// One line of the table, already formatted as text. `met` holds "yes", "no", or "-" where a figure
// is reported without being judged; `limit` and `xvfb` stay empty when there is nothing to set
// beside the figure.
struct Row {
    std::string figure;
    std::string goal;
    std::string measured;
    std::string met;
    std::string limit;  // what the least program measured beside it, and the ratio
    std::string xvfb;
};

// The pattern may use up to three floating-point conversions such as %.2f; printf ignores the
// arguments it has no conversion for, so the defaults do no harm. Whole numbers must be passed as
// doubles and shown with %.0f. Text past 159 characters is cut off, so long labels are joined on
// outside.
std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

std::string machine_line() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    std::string model = "unknown CPU";
    while (std::getline(cpuinfo, line)) {
        // rfind with position 0 tests for a prefix without searching the whole line. The loop
        // stops at the first match because the entry is repeated for each processor; if the file
        // does not open, the loop never runs and "unknown CPU" stands.
        if (line.rfind("model name", 0) == 0) {
            // The 2 steps over the colon and the space after it.
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    return "Machine: " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores, " + model;
}

}  // namespace

// The result tells whether the file could be opened, not how the goals went: missing figures and
// missed goals still end in true.
bool print_results_table(const std::string& path) {
    std::ifstream file(path);
    if (!file) return false;
    // Name to its values, in file order. A run that writes a figure once adds one value, so the
    // length of a list is the number of runs that reported it.
    std::map<std::string, std::vector<double>> runs;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string name;
        double value = 0;
        // A line without both a name and a readable number is skipped, so other text in the file
        // does not stop the table.
        if (fields >> name >> value) runs[name].push_back(value);
    }
    // count() looks without inserting. That matters because `median` goes through operator[],
    // which adds an empty list for an unknown name and would make `has` answer true from then on;
    // so ask `has` before `median`.
    auto has = [&](const std::string& name) { return runs.count(name) != 0; };
    auto median = [&](const std::string& name) { return median_of(runs[name]); };
    // Turns latencies in frames back into milliseconds. Without a measured frame time a 60 Hz
    // screen is assumed, 16.67 ms a frame.
    const double frame_ms = has("host.frame_ms") ? median("host.frame_ms") : 1000.0 / 60.0;

    std::vector<Row> rows;
    // Adds a row for one figure, judged by its median. The row starts as "not measured" and "no",
    // so a goal nobody measured does not count as met. `show` makes the text and `meets` judges
    // the number; a null `meets` is for a figure that is just reported, and gives "-" once there
    // is a value.
    auto add = [&](const std::string& figure, const std::string& goal, const std::string& name,
                   const std::function<std::string(double)>& show,
                   const std::function<bool(double)>& meets, const std::string& xvfb_name = "") {
        Row row{figure, goal, "not measured", "no", "", ""};
        if (has(name)) {
            const double value = median(name);
            row.measured = show(value);
            row.met = meets ? (meets(value) ? "yes" : "no") : "-";
        }
        if (!xvfb_name.empty() && has(xvfb_name)) row.xvfb = format("%.3f %%", median(xvfb_name));
        rows.push_back(row);
    };
    // The ratio to a limit, where the limit is large enough to divide by.
    auto times = [](double value, double limit) {
        // A limit below 0.0005 would print as 0.000 in the waiting rows, and a ratio to it would
        // be mostly noise, so "-" stands in. With a value of 0.05 and a limit of 0.02 the cell
        // reads "2.5 x".
        return limit >= 0.0005 ? format("%.1f x", value / limit) : std::string("-");
    };

    // The first of each pair is the suffix shared by the "cpu.", "wakeups." and "xvfb." figures,
    // so it must match what the runs write; the second is what the reader sees.
    const std::pair<const char*, const char*> waits[] = {
        {"notice", "start-up notice"}, {"title", "title screen"}, {"pause", "PAUSE"},
        {"shape", "\"SHAPE 0-5?\""},   {"gameover", "game over"}, {"keysetup", "key set-up"},
        {"advert", "exit advert"},
    };
    // One idle program serves as the limit for all the waiting rows, and it is used only when both
    // its figures are there.
    const bool wait_limit = has("limit.wait.cpu") && has("limit.wait.wakeups");
    const double wait_cpu_limit = wait_limit ? median("limit.wait.cpu") : 0;
    const double wait_wakeup_limit = wait_limit ? median("limit.wait.wakeups") : 0;
    for (const auto& [name, label] : waits) {
        const std::string cpu = std::string("cpu.") + name;
        const std::string wakeups = std::string("wakeups.") + name;
        Row row{std::string("Waiting for a key: ") + label,
                "<= 0.1 % and <= 5 wakeups/s",
                "not measured",
                "no",
                "",
                ""};
        // The goal has two halves, so the row is filled in only when both were measured, and both
        // must hold: 0.05 % with 6 wakeups a second is a "no".
        if (has(cpu) && has(wakeups)) {
            const double c = median(cpu);
            const double w = median(wakeups);
            row.measured = format("%.3f %%, %.1f wakeups/s", c, w);
            row.met = c <= 0.1 && w <= 5 ? "yes" : "no";
            if (wait_limit) {
                row.limit = format("%.3f %%, %.1f/s: ", wait_cpu_limit, wait_wakeup_limit) +
                            times(c, wait_cpu_limit);
            }
        }
        // Stands outside the test above, so the X server's share is shown even when the program's
        // own figures are absent. It does not affect `met` in these rows.
        if (has(std::string("xvfb.") + name)) {
            row.xvfb = format("%.3f %%", median(std::string("xvfb.") + name));
        }
        rows.push_back(row);
    }
    {
        Row row{"CPU while a steerable piece drifts (1280x960): program + X server",
                "<= 1.2 %",
                "not measured",
                "no",
                "",
                ""};
        // The goal covers the program and the X server together, since drawing work can move from
        // one to the other. The two medians are added and the sum is judged: 0.70 % and 0.60 %
        // make 1.30 %, a "no", though each is under 1.2 % alone.
        if (has("cpu.drift") && has("xvfb.drift")) {
            const double program = median("cpu.drift");
            const double x = median("xvfb.drift");
            row.measured = format("%.2f %% + %.2f %% = %.2f %%", program, x, program + x);
            row.met = program + x <= 1.2 ? "yes" : "no";
            row.xvfb = format("%.3f %%", x);
            if (has("limit.draw.cpu") && has("limit.draw.xvfb")) {
                // Summed the same way as the game's figure, so that the ratio compares like with
                // like.
                const double limit = median("limit.draw.cpu") + median("limit.draw.xvfb");
                row.limit = format("%.2f %% + %.2f %% = %.2f %%: ", median("limit.draw.cpu"),
                                   median("limit.draw.xvfb"), limit) +
                            times(program + x, limit);
            }
        }
        rows.push_back(row);
    }
    {
        Row row{
            "Pixels sent a second while a piece drifts", "(reported)", "not measured", "-", "", ""};
        if (has("drift.pixels_per_s")) {
            // The cell needs more numbers than one `format` call takes, so it is joined from two
            // pieces. The first opens a bracket, and whichever second piece is used must close it.
            row.measured =
                format("%.0f (%.1f presents/s", median("drift.pixels_per_s"),
                       median("drift.presents_per_s")) +
                (has("drift.rect_width")
                     ? format(", %.1f rects of %.0fx%.0f)", median("drift.rects_per_present"),
                              median("drift.rect_width"), median("drift.rect_height"))
                     : std::string(")"));
            if (has("limit.draw.pixels_per_s")) {
                row.limit = format("%.0f: ", median("limit.draw.pixels_per_s")) +
                            times(median("drift.pixels_per_s"), median("limit.draw.pixels_per_s"));
            }
        }
        rows.push_back(row);
    }
    {
        Row row{"Wakeups while a piece drifts", "(reported)", "not measured", "-", "", ""};
        if (has("wakeups.drift")) {
            row.measured = format("%.0f /s", median("wakeups.drift"));
            if (has("limit.draw.wakeups")) {
                row.limit = format("%.0f /s: ", median("limit.draw.wakeups")) +
                            times(median("wakeups.drift"), median("limit.draw.wakeups"));
            }
        }
        rows.push_back(row);
    }
    // Judged in both directions, since a game that runs too fast is as wrong as one too slow. The
    // 0.2 % is about 0.057 ms: a mean of 28.59 ms passes, and 28.60 ms, 1.0022 x ideal, does not.
    add(
        "Pacing: mean step period (500 steps)", "2/70.086 s +-0.2 %", "pacing.mean_ms",
        [](double v) { return format("%.4f ms = %.5f x ideal", v, v / kIdealStepMs); },
        [](double v) { return std::abs(v / kIdealStepMs - 1) <= 0.002; });
    // Shown within the deviation row for context; the goal looks at the deviation alone. It reads
    // 0 when it was not recorded.
    const double longest = has("pacing.longest_ms") ? median("pacing.longest_ms") : 0;
    add(
        "Pacing: step period standard deviation", "<= 0.5 ms", "pacing.sd_ms",
        [&](double v) { return format("%.3f ms (longest step %.2f ms)", v, longest); },
        [](double v) { return v <= 0.5; });
    // The latency figures arrive already counted in frames, and the milliseconds are worked out
    // here: 0.75 frames at 16.67 ms is shown as 12.5 ms.
    auto frames = [&](double v) { return format("%.2f frames (%.1f ms)", v, v * frame_ms); };
    add("Input latency, title screen: median", "<= 1 host frame", "latency.title.median", frames,
        [](double v) { return v <= 1.0; });
    add("Input latency, title screen: 99th percentile", "<= 1.5 host frames", "latency.title.p99",
        frames, [](double v) { return v <= 1.5; });
    add("Input latency, in play: median (note 1)", "(reported)", "latency.play.median", frames,
        nullptr);
    add("Input latency, in play: 99th percentile (note 1)", "(reported)", "latency.play.p99",
        frames, nullptr);
    {
        Row row{"Keys: reached the key buffer before their press",
                "none",
                "not measured",
                "no",
                "",
                ""};
        // Taken over all runs and not as a median, which would hide a rare early key: the early
        // keys are summed, and a single one in a single run makes the row a "no".
        if (has("keys.early") && has("keys.pressed") && has("keys.lag_least_ms")) {
            const std::vector<double>& least = runs["keys.lag_least_ms"];
            const double earliest = *std::min_element(least.begin(), least.end());
            const double early = sum_of(runs["keys.early"]);
            row.measured = format("%.0f of %.0f", early, sum_of(runs["keys.pressed"])) +
                           format(earliest < 0 ? " (the earliest %.2f ms before its press)"
                                               : " (the earliest %.2f ms after its press)",
                                  std::abs(earliest));
            row.met = early == 0 ? "yes" : "no";
        }
        rows.push_back(row);
    }
    {
        Row row{"Keys: press to key buffer, in the game's time (note 2)",
                "(reported)",
                "not measured",
                "-",
                "",
                ""};
        // The median is that of the runs' own medians, while the worst is the largest from any
        // run, so one slow key stays visible.
        if (has("keys.lag_median_ms") && has("keys.lag_worst_ms")) {
            const std::vector<double>& worst = runs["keys.lag_worst_ms"];
            row.measured = format("median %.2f ms, worst %.2f ms", median("keys.lag_median_ms"),
                                  *std::max_element(worst.begin(), worst.end()));
        }
        rows.push_back(row);
    }
    add(
        "Sound: worst tone length error (sweeps)", "<= 1 sample", "sound.length_error",
        [](double v) { return format("%.2f samples of %.2f", v, kToneSamples); },
        [](double v) { return v <= 1.0; });
    // Strictly below half a sample, unlike the neighbouring sound goals: exactly 0.5 fails.
    add(
        "Sound: gap between consecutive tones", "none (< 0.5 sample)", "sound.gap",
        [](double v) { return format("%.2f samples", v); }, [](double v) { return v < 0.5; });
    add(
        "Sound: worst pitch error (beyond divisor)", "<= 0.5 %", "sound.pitch_error",
        [](double v) { return format("%.4f %%", v); }, [](double v) { return v <= 0.5; });
    add(
        "Sound: step at tone starts/stops", "<= 1 x the wave's edge", "sound.start_stop_step",
        [](double v) { return format("%.3f x edge", v); }, [](double v) { return v <= 1.0; });
    add(
        "Sound: step at pitch changes", "<= 1.02 x the wave's edge", "sound.pitch_change_step",
        [](double v) { return format("%.3f x edge", v); }, [](double v) { return v <= 1.02; });
    {
        Row row{"Sound: first tone after the device rested, late by",
                "<= 14 ms (a 70 Hz frame)",
                "not measured",
                "no",
                "",
                ""};
        // Judged by the worst run, not the median: with 5, 6 and 20 ms the cell gives a median of
        // 6 but the row is a "no".
        if (has("sound.first_tone_late_ms")) {
            std::vector<double> late = runs["sound.first_tone_late_ms"];
            const double worst = *std::max_element(late.begin(), late.end());
            row.measured = format("median %.1f ms, worst %.1f ms (%.0f runs)", median_of(late),
                                  worst, static_cast<double>(late.size()));
            row.met = worst <= 14.0 ? "yes" : "no";
        }
        rows.push_back(row);
    }
    add(
        "Sound: title's tones after a rest, against them end to end", "< 0.01 x the swing",
        "sound.title.difference", [](double v) { return format("%.5f x the swing", v); },
        [](double v) { return v < 0.01; });
    add(
        "Start-up: process start to first notice frame", "<= 150 ms", "startup.ms",
        [](double v) { return format("%.1f ms", v); }, [](double v) { return v <= 150.0; });
    // As the screen shows it, beside the least SDL program in the same set-up.
    const std::pair<const char*, const char*> screens[] = {
        {"x11", "X11 (Xvfb)"},
        {"wayland", "Wayland (weston nested, full screen)"},
        {"wine", "Windows program under Wine"},
    };
    // The goal here is relative: the minimal program timed on the same kind of screen sets the
    // bar, so the row needs both. With 170 ms for the minimal program, 180 ms (1.06 x) passes and
    // 190 ms (1.12 x) does not.
    for (const auto& [name, label] : screens) {
        const std::string game = std::string("screen.") + name + ".game";
        const std::string minimal = std::string("screen.") + name + ".minimal";
        Row row{std::string("Start-up on the screen, ") + label + ": exec to the notice seen",
                "<= 1.1 x a minimal SDL program",
                "not measured",
                "no",
                "",
                ""};
        if (has(game + ".frame_ms") && has(minimal + ".frame_ms")) {
            const double seen = median(game + ".frame_ms");
            const double least = median(minimal + ".frame_ms");
            row.measured = format("%.1f ms", seen);
            // The mapping time is optional, because it is not recorded when the window to read was
            // given in advance, as for a nested compositor.
            if (has(game + ".map_ms")) {
                row.measured += format(" (mapped at %.1f ms)", median(game + ".map_ms"));
            }
            row.met = seen <= 1.1 * least ? "yes" : "no";
            row.limit = format("%.1f ms: %.2f x", least, seen / least);
        }
        rows.push_back(row);
    }
    add(
        "Memory: peak resident set, whole game", "<= 40 MB", "memory.peak_mb",
        [](double v) { return format("%.1f MB", v); }, [](double v) { return v <= 40.0; });
    // Here a larger figure is better, so the test is the other way round from the rows about time
    // and memory.
    add(
        "Headless: whole game, virtual over wall time", ">= 500 x", "headless.speed",
        [](double v) { return format("%.0f x", v); }, [](double v) { return v >= 500.0; });
    // The session's length goes into the row's label, because a seek time means little without it.
    // "long session" is used when the length was not recorded.
    const std::string seek_session =
        has("seek.session_min") ? format("%.0f-minute session, %.0f landings",
                                         median("seek.session_min"), median("seek.landings"))
                                : std::string("long session");
    add(
        "Replay: seek back to the last landing of a " + seek_session + " (from the start)",
        "<= 1000 ms", "seek.back_ms", [](double v) { return format("%.0f ms", v); },
        [](double v) { return v <= 1000.0; });
    add(
        "Replay: longest the window goes unasked during that seek", "<= 50 ms",
        "seek.window_gap_ms", [](double v) { return format("%.1f ms", v); },
        [](double v) { return v <= 50.0; });

    // Starting widths, in the column order that `widen` and `print` share. Widening by the header
    // first brings the fifth from 5 to the 12 characters of "limit: ratio".
    std::size_t width[6] = {6, 4, 8, 3, 5, 4};
    const Row header{"figure", "goal", "measured", "met", "limit: ratio", "Xvfb"};
    auto widen = [&](const Row& row) {
        // The order must stay that of `width` and of the arguments in `print`. Sizes are in bytes,
        // which is also how printf pads, so the columns line up for plain ASCII text.
        const std::string* cells[] = {&row.figure, &row.goal,  &row.measured,
                                      &row.met,    &row.limit, &row.xvfb};
        for (std::size_t i = 0; i < 6; ++i) width[i] = std::max(width[i], cells[i]->size());
    };
    widen(header);
    for (const Row& row : rows) widen(row);
    auto print = [&](const Row& row) {
        std::printf("%-*s | %-*s | %-*s | %-*s | %-*s | %s\n", static_cast<int>(width[0]),
                    row.figure.c_str(), static_cast<int>(width[1]), row.goal.c_str(),
                    static_cast<int>(width[2]), row.measured.c_str(), static_cast<int>(width[3]),
                    row.met.c_str(), static_cast<int>(width[4]), row.limit.c_str(),
                    row.xvfb.c_str());
    };
    std::printf("%s\n\n", machine_line().c_str());
    print(header);
    // The 19 is five separators of three characters each, plus the four of the last heading,
    // "Xvfb".
    std::printf(
        "%s\n",
        std::string(width[0] + width[1] + width[2] + width[3] + width[4] + 19, '-').c_str());
    for (const Row& row : rows) print(row);
    // Asks `has` first, so that counting a figure nobody recorded gives 0 without adding it to the
    // map. The result is a size_t, as %zu below requires.
    const auto count = [&](const std::string& name) { return has(name) ? runs[name].size() : 0; };
    // Each kind of run is counted through one figure that stands for it, such as "cpu.title" for
    // desktop sessions; renaming one of those figures would turn its count here to 0.
    std::printf(
        "\nMedians of %zu desktop sessions, %zu start-ups (each also recording the notice's two "
        "sweeps), %zu headless games and %zu seeks; host frame %.2f ms.\nXvfb: the X server's own "
        "CPU over "
        "the same window.\nWaits are measured over 10 s from 2 s after the screen began "
        "waiting: the sound device rests a second after the last tone.\nLimit: the same figure "
        "for a program that only waits in a window like the game's, or only sends the drifting "
        "piece's rectangles at its rate, measured in this run on this X server; the ratio is "
        "the game's figure over the limit's; for a start-up on the screen the limit is a program "
        "that "
        "only opens a window and fills it once, timed the same way, by a watcher started before "
        "either.\nNote 1: in play a key is read at the piece's next "
        "pixel step, by design, so play latency is reported but the goal is judged on the title "
        "screen.\nNote 2: from the moment the bench's X connection sends the press; a key "
        "reaches the buffer at the game's first look for keys once its time has reached the "
        "moment the host took the key in, which in play is the next pixel step (28.5 ms).\n",
        count("cpu.title"), count("startup.ms"), count("headless.speed"), count("seek.back_ms"),
        frame_ms);
    return true;
}

}  // namespace driftbox::bench
