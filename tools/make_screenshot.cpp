// Build-time tool: plays the game on the headless machine and writes what the
// window would show at its default size as PNG files, for the software
// centre's listing: a game in progress and the title screen.
#include <cstdio>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/png_writer.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "picture/picture_scaler.h"
#include "state/program.h"

namespace {

using namespace driftbox;
using platform::Nanoseconds;

constexpr Nanoseconds kMillisecond = 1'000'000;
// The window's default size: twice 640x480.
constexpr int kWidth = 1280;
constexpr int kHeight = 960;

// Runs the program with these keys until `limit` of its time has passed.
struct Run {
    platform::HeadlessHost host;
    platform::Machine machine{host};
    Program program{machine};

    void until(Nanoseconds limit) {
        host.set_time_limit(limit);
        try {
            run_program(program);
        } catch (const platform::ScriptExhausted&) {
        } catch (const platform::ProgramExit&) {
        }
    }
};

bool write_window_png(const platform::VgaDisplay& display, const std::string& path) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    const platform::SourcePicture source{display.pixels(), display.width(), display.height(),
                                         &display.palette()};
    platform::PictureScaler scaler;
    scaler.draw(source, {0, display.height()}, {pixels.data(), kWidth, kHeight, kWidth});
    return platform::write_pixels_png(pixels, kWidth, kHeight, path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_screenshot GAME.png TITLE.png\n");
        return 2;
    }
    const KeyString space = " ";
    const KeyString up = extended_key(key_codes::kUp);
    const KeyString down = extended_key(key_codes::kDown);
    const KeyString drop = extended_key(key_codes::kRight);

    // Past the notice to the title screen, where the greeting has sounded.
    Run title;
    title.host.press_when_idle(space);
    title.until(6000 * kMillisecond);

    // A game half a minute in: pieces steered, turned and dropped, the last
    // one still drifting.
    Run game;
    game.host.press_when_idle(space);
    game.host.press_when_idle(space);
    // How many rows each piece is steered (negative: up) before it is dropped.
    const std::vector<int> rows = {-4, 4, -2, 2, 0, -5, 5, -3, 3, -1, 1, 0, -4, 4, 2};
    for (int row : rows) {
        for (int i = 0; i < (row < 0 ? -row : row); ++i) {
            game.host.press(row < 0 ? up : down, 150 * kMillisecond);
        }
        game.host.press(space, 150 * kMillisecond);
        game.host.press(drop, 150 * kMillisecond);
        game.host.press(space, 1500 * kMillisecond);
    }
    game.until(30000 * kMillisecond);

    // The runs are to end in a game and on the title screen; a change to the
    // game that moves them elsewhere stops the build here.
    if (game.machine.display().mode().number != 13 || title.machine.display().mode().number != 12) {
        std::fprintf(stderr, "make_screenshot: the runs did not end in a game and on the title\n");
        return 1;
    }
    const bool written = write_window_png(game.machine.display(), argv[1]) &&
                         write_window_png(title.machine.display(), argv[2]);
    if (!written)
        std::fprintf(stderr, "make_screenshot: cannot write %s or %s\n", argv[1], argv[2]);
    return written ? 0 : 1;
}
