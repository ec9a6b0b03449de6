// Soak run: one program run on the headless machine plays game after game
// with seeded random keys, in virtual time at the game's own pace. It checks
// the landing invariants throughout and tells the games per second, the lines,
// the best score and the peak memory, which must not grow with the games.

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "app/run_program.h"
#include "fuzz/invariant_checker.h"
#include "hosts/headless/headless_host.h"
#include "machine/keyboard/key_string.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "state/program.h"

namespace {

using driftbox::KeyString;
using driftbox::Program;
using driftbox::platform::Nanoseconds;

constexpr Nanoseconds kMillisecond = 1'000'000;

struct SoakDone {};

long peak_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Checkpoint {
    std::uint64_t games = 0;
    double seconds = 0;
    long peak_kb = 0;
    std::int64_t lines = 0;
    driftbox::Score best = 0;
    std::uint64_t landings = 0;
    double virtual_hours = 0;
};

// Keys a player might type anywhere: steering and the screens' keys, but no ESC,
// Ctrl+C or F2, so the run stays in the loop of title screen and game.
KeyString random_key(std::mt19937& random) {
    using namespace driftbox::key_codes;
    static const std::array<KeyString, 16> keys = {
        driftbox::ordinary_key(kSpace),
        driftbox::ordinary_key(kSpace),
        driftbox::ordinary_key(kSpace),
        driftbox::extended_key(kUp),
        driftbox::extended_key(kUp),
        driftbox::extended_key(kDown),
        driftbox::extended_key(kDown),
        driftbox::extended_key(kRight),
        driftbox::ordinary_key(kReturn),
        "s",
        "3",
        "5",
        "+",
        "-",
        driftbox::extended_key(kF1),
        "q",
    };
    return keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)];
}

class SoakHost : public driftbox::fuzz::GameCountingHost {
  public:
    SoakHost(std::uint32_t seed, std::uint64_t games, std::uint64_t checkpoint)
        : random_(seed), games_wanted_(games), checkpoint_games_(checkpoint) {}

    void watch(const Program& program, const driftbox::fuzz::InvariantChecker& checker) {
        program_ = &program;
        checker_ = &checker;
    }

    void deliver_events(Nanoseconds now, bool reads_keys,
                        const driftbox::platform::VgaDisplay& display,
                        driftbox::platform::KeyInbox& keys) override {
        const bool game_shown = display.mode().number == 13;
        if (was_in_game_ && !game_shown) game_ended(now);
        was_in_game_ = game_shown;
        top_up(display, keys);
        GameCountingHost::deliver_events(now, reads_keys, display, keys);
    }

    void wait_until(Nanoseconds deadline, bool wake_on_key,
                    const driftbox::platform::VgaDisplay& display,
                    driftbox::platform::KeyInbox& keys) override {
        top_up(display, keys);
        GameCountingHost::wait_until(deadline, wake_on_key, display, keys);
    }

    void start_clock() { start_ = std::chrono::steady_clock::now(); }
    const Checkpoint& at_checkpoint() const { return checkpoint_; }
    const Checkpoint& at_end() const { return end_; }

  private:
    // One key at a time, made once the program has read the one before it, so
    // that the aim below follows the game as it is.
    void top_up(const driftbox::platform::VgaDisplay& display,
                const driftbox::platform::KeyInbox& keys) {
        if (keys_pending() == 0 && keys.empty() && program_->machine.keys().empty()) {
            // Mostly keys a few tens of milliseconds apart, now and then a pause.
            const bool pause = std::uniform_int_distribution<int>(0, 19)(random_) == 0;
            const double mean_ms = pause ? 2000 : 70;
            const auto delay = static_cast<Nanoseconds>(
                std::exponential_distribution<double>(1.0 / mean_ms)(random_) *
                static_cast<double>(kMillisecond));
            press(next_key(display), delay);
        }
        // The tone log is the test host's record, not the program's memory.
        if (tones().size() > 4096) clear_tones();
    }

    // In a game, seven keys in eight steer the piece towards the place where it
    // would rest deepest with the fewest gaps, so that lines are made and the
    // game reaches its faster stages and rogue pieces; the rest are random.
    KeyString next_key(const driftbox::platform::VgaDisplay& display) {
        using namespace driftbox::key_codes;
        const bool aim = display.mode().number == 13 && program_->piece.steerable == 1 &&
                         std::uniform_int_distribution<int>(0, 7)(random_) != 0;
        if (!aim) return random_key(random_);
        const Placement target = cached_best_placement();
        const driftbox::FallingPiece& piece = program_->piece;
        if (!same_cells(16 * piece.shape + piece.rotation_offset,
                        16 * piece.shape + target.rotation_offset)) {
            return driftbox::ordinary_key(kSpace);
        }
        if (piece.row > target.row) return driftbox::extended_key(kUp);
        if (piece.row < target.row) return driftbox::extended_key(kDown);
        return driftbox::extended_key(kRight);
    }

    struct Placement {
        std::int16_t rotation_offset = 0;
        int row = 0;
    };

    bool same_cells(int first, int other) const {
        const driftbox::ShapeTable& shapes = program_->shapes;
        for (int k = 0; k < 4; ++k) {
            const auto a = static_cast<std::size_t>(first + k);
            const auto b = static_cast<std::size_t>(other + k);
            if (shapes.dx[a] != shapes.dx[b] || shapes.dy[a] != shapes.dy[b]) return false;
        }
        return true;
    }

    bool blocked(int first, int column, int row) const {
        const Program& program = *program_;
        for (int i = first; i < first + 4; ++i) {
            const auto entry = static_cast<std::size_t>(i);
            const int c = column + program.shapes.dx[entry];
            const int r = row + program.shapes.dy[entry];
            if (r < 1 || r > program.geometry.rows || driftbox::cell_at(program, c, r) != 0) {
                return true;
            }
        }
        return false;
    }

    struct Cell {
        int column;
        int row;
    };

    std::array<Cell, 4> cells_at(int first, int column, int row) const {
        std::array<Cell, 4> cells{};
        for (int k = 0; k < 4; ++k) {
            const auto entry = static_cast<std::size_t>(first + k);
            cells[static_cast<std::size_t>(k)] = {column + program_->shapes.dx[entry],
                                                  row + program_->shapes.dy[entry]};
        }
        return cells;
    }

    bool filled(const std::array<Cell, 4>& piece, int column, int row) const {
        for (const Cell& cell : piece) {
            if (cell.column == column && cell.row == row) return true;
        }
        return driftbox::cell_at(*program_, column, row) != 0;
    }

    // How deep the piece would rest and how many lines it would make, less a
    // penalty for every gap it would leave on the floor side of its cells.
    int placement_value(int first, int column, int row) const {
        while (!blocked(first, column + 1, row)) ++column;
        const std::array<Cell, 4> piece = cells_at(first, column, row);
        int value = 0;
        for (const Cell& cell : piece) {
            value += 4 * cell.column;
            if (!filled(piece, cell.column + 1, cell.row)) value -= 12;
            bool full = true;
            for (int r = 2; r <= program_->geometry.rows - 1 && full; ++r) {
                full = filled(piece, cell.column, r);
            }
            if (full) value += 40;
        }
        return value;
    }

    // The grid does not change while a piece falls, and the best place from
    // one column stays the best while the piece is in it.
    Placement cached_best_placement() {
        std::uint64_t key = 1469598103934665603ULL;
        const auto mix = [&key](std::uint64_t value) { key = (key ^ value) * 1099511628211ULL; };
        mix(static_cast<std::uint64_t>(program_->piece.shape));
        mix(static_cast<std::uint64_t>(program_->piece.column));
        mix(static_cast<std::uint64_t>(program_->geometry.columns));
        const auto used =
            static_cast<std::size_t>((program_->geometry.rows + 1) * program_->geometry.columns);
        for (std::size_t i = 0; i < used; ++i) mix(program_->grid.cells[i] != 0 ? 1 : 0);
        if (key != cached_key_) {
            cached_key_ = key;
            cached_ = best_placement();
        }
        return cached_;
    }

    // Ties go to a random one of the best, so that no side of the chamber is
    // favoured.
    Placement best_placement() {
        const Program& program = *program_;
        const driftbox::FallingPiece& piece = program.piece;
        Placement best{piece.rotation_offset, piece.row};
        int best_value = std::numeric_limits<int>::min();
        int ties = 0;
        for (std::int16_t offset = 0; offset < 16; offset = static_cast<std::int16_t>(offset + 4)) {
            const int first = 16 * piece.shape + offset;
            for (int row = 2; row <= program.geometry.rows - 1; ++row) {
                if (blocked(first, piece.column, row)) continue;
                const int value = placement_value(first, piece.column, row);
                if (value > best_value) {
                    best_value = value;
                    ties = 0;
                }
                if (value == best_value &&
                    std::uniform_int_distribution<int>(0, ties++)(random_) == 0) {
                    best = {offset, row};
                }
            }
        }
        return best;
    }

    void game_ended(Nanoseconds now) {
        ++games_played_;
        lines_ += program_->score / 10;
        best_ = std::max(best_, program_->score);
        if (games_played_ == checkpoint_games_) checkpoint_ = snapshot(now);
        if (games_played_ == games_wanted_) {
            end_ = snapshot(now);
            throw SoakDone{};
        }
    }

    Checkpoint snapshot(Nanoseconds now) const {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
        return {games_played_,
                elapsed.count(),
                peak_rss_kb(),
                lines_,
                best_,
                checker_->landings(),
                static_cast<double>(now) / 3.6e12};
    }

    std::mt19937 random_;
    std::uint64_t cached_key_ = 0;
    Placement cached_;
    std::uint64_t games_wanted_;
    std::uint64_t checkpoint_games_;
    const Program* program_ = nullptr;
    const driftbox::fuzz::InvariantChecker* checker_ = nullptr;
    bool was_in_game_ = false;
    std::uint64_t games_played_ = 0;
    std::int64_t lines_ = 0;
    driftbox::Score best_ = 0;
    Checkpoint checkpoint_;
    Checkpoint end_;
    std::chrono::steady_clock::time_point start_;
};

void print_row(const char* label, const Checkpoint& c) {
    std::printf("%-14s %8llu %9.1f %10.1f %9lld %7lld %10llu %9.1f %9ld\n", label,
                static_cast<unsigned long long>(c.games), c.seconds,
                static_cast<double>(c.games) / c.seconds, static_cast<long long>(c.lines),
                static_cast<long long>(c.best), static_cast<unsigned long long>(c.landings),
                c.virtual_hours, c.peak_kb);
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t games = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000;
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 6);
    const std::uint64_t checkpoint = std::max<std::uint64_t>(1, games / 10);
    if (games == 0) {
        std::fprintf(stderr, "usage: driftbox_soak [GAMES [SEED]]\n");
        return 2;
    }

    auto host = std::make_unique<SoakHost>(seed, games, checkpoint);
    auto machine = std::make_unique<driftbox::platform::Machine>(*host);
    auto program = std::make_unique<Program>(*machine);
    driftbox::fuzz::InvariantChecker checker(*host);
    program->observer = &checker;
    host->watch(*program, checker);

    std::printf("soak: %llu games, random keys from seed %u\n",
                static_cast<unsigned long long>(games), seed);
    host->start_clock();
    try {
        driftbox::run_program(*program);
        std::fprintf(stderr, "soak: the program returned instead of ending\n");
        return 1;
    } catch (const SoakDone&) {
    } catch (const driftbox::platform::ProgramExit& exit) {
        std::fprintf(stderr, "soak: the program ended (code %d) during the soak\n", exit.code);
        return 1;
    } catch (const std::exception& problem) {
        std::fprintf(stderr, "soak: %s\n", problem.what());
        return 1;
    }

    const Checkpoint& first = host->at_checkpoint();
    const Checkpoint& last = host->at_end();
    std::printf("\n%-14s %8s %9s %10s %9s %7s %10s %9s %9s\n", "after", "games", "seconds",
                "games/s", "lines", "best", "landings", "virtual h", "peak KB");
    print_row("checkpoint", first);
    print_row("end", last);
    if (last.landings == 0) {
        std::fprintf(stderr, "soak: no landing was reported, so no invariant was checked\n");
        return 1;
    }
    const long growth = last.peak_kb - first.peak_kb;
    std::printf("\npeak memory from game %llu to game %llu: %+ld KB (%s)\n",
                static_cast<unsigned long long>(first.games),
                static_cast<unsigned long long>(last.games), growth,
                growth <= 1024 ? "steady" : "GROWS");
    return growth <= 1024 ? 0 : 1;
}
