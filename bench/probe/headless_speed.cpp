/*
 * Times whole games played by scripted keys against the host's virtual clock. Each run queues the
 * menu keys, builds a fresh machine and program on the host, then gives the host the program to
 * read. While the game plays, the host looks at the falling piece whenever it delivers events and
 * types the key that drops it.
 */
#include "headless_speed.h"

#include <chrono>
#include <climits>

#include "app/run_program.h"
#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "state/program.h"

namespace driftbox::bench {

namespace {

// Drops every steerable piece at its first step, so a game ends as soon as
// the chamber fills.
class DroppingHost : public platform::HeadlessHost {
  public:
    void watch(const Program& program) { program_ = &program; }

    void deliver_events(platform::Nanoseconds now, bool reads_keys,
                        const platform::VgaDisplay& display, platform::KeyInbox& keys) override {
        if (program_ != nullptr && display.mode().number == 13) {
            const FallingPiece& piece = program_->piece;
            // A fall of two or more in pixel_x counts as a step: 100 to 98 does, 100 to 99 does
            // not. Starting from INT_MAX lets the first reading count.
            if (piece.pixel_x < last_pixel_x_ - 1 && piece.steerable != 0) {
                keys.push(extended_key(key_codes::kRight), now);
            }
            last_pixel_x_ = piece.pixel_x;
        }
        HeadlessHost::deliver_events(now, reads_keys, display, keys);
    }

  private:
    const Program* program_ = nullptr;
    int last_pixel_x_ = INT_MAX;
};

}  // namespace

void measure_headless_speed(int runs, Results& results) {
    for (int run = 0; run < runs; ++run) {
        DroppingHost host;
        // The notice, the title, game over, the title again, the advert's two pages.
        for (char key : {' ', ' ', ' ', static_cast<char>(key_codes::kEscape), ' ', ' '}) {
            host.press_when_idle(ordinary_key(key));
        }
        platform::Machine machine(host);
        Program program(machine);
        host.watch(program);
        const auto start = std::chrono::steady_clock::now();
        try {
            run_program(program);
        } catch (const platform::ProgramExit&) {
        }
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        // Host time is in nanoseconds; 120 virtual seconds played in 0.5 wall seconds give a speed
        // of 240.
        const double virtual_seconds = static_cast<double>(host.now()) / 1e9;
        results.add("headless.speed", virtual_seconds / wall.count());
        results.add("headless.virtual_s", virtual_seconds);
    }
}

}  // namespace driftbox::bench
