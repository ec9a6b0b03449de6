#include "play/game_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "machine/timing.h"
#include "support/headless_program.h"

namespace driftbox {
namespace {

using platform::RandomGenerator;
using platform::ScriptExhausted;
using test_support::HeadlessProgram;
using test_support::state_before_draw;

const KeyString kEscape = ordinary_key(key_codes::kEscape);
constexpr int kBar = 3;  // spawns lying along its row, cells at dx -1..2
constexpr int kRow = 6;
constexpr int kBlockStyle = 9;
constexpr int kBarCell = -1;
constexpr platform::Nanoseconds kSecond = platform::kNanosecondsPerSecond;

// The default chamber: 22 columns, 13 rows, inner rows 2..12.
constexpr int kRows = 13;

int spawn_shape(double r) {
    return static_cast<int>(std::floor(r * 6));
}
int spawn_row(double r) {
    return static_cast<int>(std::floor(r * (kRows - 6))) + 3;
}
int spawn_style(double r) {
    return static_cast<int>(std::nearbyint(r * 20 + 2));
}

// The first generator state from which the game's draws pass `test`.
std::uint32_t find_state(const std::function<bool(RandomGenerator&)>& test) {
    for (std::uint32_t state = 1;; ++state) {
        RandomGenerator generator;
        generator.set_state(state);
        if (test(generator)) return state;
    }
}

// Paced by the retrace, so a steerable step lasts two frames of virtual time
// and a key typed seconds into the game meets a known piece.
class GameDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.start_game();
        program.settings.rogue_pieces = 0;
        program.pacing.pace_by_retrace = 1;
    }

    void block(int column, int row) { put_cell(program, column, row, kBlockStyle); }
    void block_column_except(int column, int row_left_open) {
        for (int row = 2; row <= kRows - 1; ++row) {
            if (row != row_left_open) block(column, row);
        }
    }

    // Sets the generator so that the first piece is a bar at kRow and `then`
    // holds for the draws after its rogue test; returns the bar's style.
    int first_piece_is_bar(const std::function<bool(RandomGenerator&)>& then = nullptr) {
        int style = 0;
        game.machine.set_random_state(find_state([&](RandomGenerator& g) {
            if (spawn_shape(g.unit()) != kBar || spawn_row(g.unit()) != kRow) return false;
            style = spawn_style(g.unit());
            g.unit();  // rogue test
            return !then || then(g);
        }));
        return style;
    }

    // kBarCell in `expected` stands for the bar's style.
    void expect_row_cells(int row, const std::vector<int>& expected, int bar_style = 0) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const int column = static_cast<int>(i) + 2;
            const int value = expected[i] == kBarCell ? bar_style : expected[i];
            EXPECT_EQ(cell_at(program, column, row), value) << column << "," << row;
        }
    }

    void expect_chords(std::size_t count) {
        const auto& tones = game.host.tones();
        ASSERT_EQ(tones.size(), 4 * count);
        for (std::size_t chord = 0; chord < count; ++chord) {
            const double base = tones[4 * chord].frequency;
            EXPECT_GE(base, 100);
            EXPECT_LE(base, 2100);
            for (std::size_t k = 1; k < 4; ++k) {
                EXPECT_EQ(tones[4 * chord + k].frequency, base + 100.0 * static_cast<double>(k));
            }
        }
    }

    void expect_game_over_sweeps_first() {
        const auto& tones = game.host.tones();
        ASSERT_GE(tones.size(), 120u);
        for (int sweep = 0; sweep < 6; ++sweep) {
            EXPECT_EQ(tones[20 * sweep].frequency, sweep % 2 == 0 ? 600 : 1400) << sweep;
            EXPECT_EQ(tones[20 * sweep + 19].frequency, sweep % 2 == 0 ? 1360 : 640) << sweep;
        }
        EXPECT_EQ(game.text_at(1, 14, 21, 7), "Game over, Hit SPACE!");
    }

    HeadlessProgram game;
    Program& program = game.program;
};

struct LinesCase {
    const char* name;
    std::vector<int> full_but_row_6;  // columns filled in every inner row but kRow
    Score score;
    std::vector<int> row_6;  // columns 2..21 after the landing
};

class GameDriverLines : public GameDriverTest, public ::testing::WithParamInterface<LinesCase> {};

// The dropped bar rests against the floor in columns 18..21 and completes
// the columns left open at its row; the next piece is abandoned with ESC.
TEST_P(GameDriverLines, LandingTakesOutEveryColumnItCompletesWithAChordAndTenPointsEach) {
    const LinesCase& c = GetParam();
    for (int column : c.full_but_row_6) block_column_except(column, kRow);
    const int style = first_piece_is_bar();
    game.host.press(program.control_keys.drop_key);
    game.host.press(kEscape, 2 * kSecond);
    game.machine.set_text_cursor(1, 1);
    game.machine.set_text_colour(6);
    game.machine.print_text("XXXXXXXXXXXXXXXX", false);

    play_game(program);

    EXPECT_EQ(program.score, c.score);
    expect_chords(c.full_but_row_6.size());
    expect_row_cells(kRow, c.row_6, style);
    for (int row = 2; row <= kRows - 1; ++row) {
        if (row == kRow) continue;
        expect_row_cells(row, std::vector<int>(20, 0));
    }
    // No line end: the rest of what stood on row 1 stays.
    EXPECT_EQ(game.text_at(1, 1, 14, 6), "Score: " + std::to_string(c.score) + "   XX");
}

std::vector<int> row_with_bar_at(std::initializer_list<int> columns) {
    std::vector<int> row(20, 0);
    for (int column : columns) row[static_cast<std::size_t>(column - 2)] = kBarCell;
    return row;
}

INSTANTIATE_TEST_SUITE_P(
    GameDriver, GameDriverLines,
    ::testing::Values(LinesCase{"one", {21}, 10, row_with_bar_at({19, 20, 21})},
                      LinesCase{"two", {20, 21}, 20, row_with_bar_at({20, 21})},
                      LinesCase{"two_apart", {19, 21}, 20, row_with_bar_at({20, 21})},
                      LinesCase{"four", {18, 19, 20, 21}, 40, row_with_bar_at({})}),
    [](const auto& p) { return std::string(p.param.name); });

// With (6, kRow) blocked the bar rests in column 3, its first cell in column 2.
TEST_F(GameDriverTest, LandingThatLeavesACellInColumnTwoEndsTheGame) {
    block(6, kRow);
    const int style = first_piece_is_bar();

    EXPECT_THROW(play_game(program), ScriptExhausted);  // waiting for SPACE

    expect_game_over_sweeps_first();
    EXPECT_EQ(game.host.tones().size(), 120u);                   // no chord before them
    EXPECT_EQ(game.text_at(1, 1, 12, 6), std::string(12, ' '));  // no score line yet
    expect_row_cells(kRow, {kBarCell, kBarCell, kBarCell, kBarCell, kBlockStyle}, style);
}

TEST_F(GameDriverTest, LandingInColumnTwoThatCompletesALineGoesOn) {
    block(6, kRow);
    block_column_except(5, kRow);
    // The next piece spawns clear of row kRow, and ESC abandons it.
    const int style = first_piece_is_bar([](RandomGenerator& g) {
        g.unit();  // chord
        g.unit();  // shape
        const int row = spawn_row(g.unit());
        return row <= kRow - 3 || row >= kRow + 2;
    });
    game.host.press(kEscape, 2 * kSecond);

    play_game(program);

    EXPECT_EQ(program.score, 10);
    expect_chords(1);
    EXPECT_EQ(game.text_at(1, 1, 12, 6), "Score: 10   ");
    EXPECT_EQ(program.leftmost_filled_column, 3);
    expect_row_cells(kRow, {0, kBarCell, kBarCell, kBarCell, kBlockStyle}, style);
}

TEST_F(GameDriverTest, BlockedSpawnEndsTheGameBeforeThePieceIsDrawnOrTestedForRogue) {
    for (int row = 2; row <= kRows - 1; ++row) block(3, row);
    constexpr std::uint32_t kState = 0x2468AC;
    game.machine.set_random_state(kState);

    EXPECT_THROW(play_game(program), ScriptExhausted);  // waiting for SPACE

    expect_game_over_sweeps_first();
    EXPECT_EQ(game.draws_since(kState), 3);  // shape, row, style
    for (int y = 22; y < 8 + 14 * 12; ++y) {
        for (int x = 14; x < 28; ++x) ASSERT_EQ(game.machine.display().pixel(x, y), 0) << x;
        for (int x = 42; x < 70; ++x) ASSERT_EQ(game.machine.display().pixel(x, y), 0) << x;
    }
}

TEST_F(GameDriverTest, GameOverWaitsForTheBlankItselfThenBursts) {
    for (int row = 2; row <= kRows - 1; ++row) block(3, row);
    program.control_keys.rotate_key = ordinary_key('r');
    for (const KeyString& key :
         {ordinary_key('x'), kEscape, ordinary_key('r'), ordinary_key(key_codes::kReturn),
          extended_key(key_codes::kUp), ordinary_key(key_codes::kSpace)}) {
        game.host.press_when_idle(key);
    }

    play_game(program);

    EXPECT_EQ(game.host.keys_pending(), 0u);
    EXPECT_GT(game.host.tones().size(), 120u);  // the burst's beeps after the sweeps
    // Only the burst writes column 1.
    int hit = 0;
    for (int row = 1; row <= kRows; ++row) hit += cell_at(program, 1, row) != 0;
    EXPECT_GT(hit, 0);
}

// "s" at the first step, then the prompt: only "0".."5" answer it. The new
// piece draws only its row and style, then its rogue test, and ESC ends play.
TEST_F(GameDriverTest, ShapePromptTakesOnlyADigitFromZeroToFiveAndRespawnsThatShape) {
    const std::uint32_t state =
        find_state([](RandomGenerator& g) { return spawn_shape(g.unit()) == 0; });
    game.machine.set_random_state(state);
    game.machine.set_text_colour(15);
    for (const KeyString& key :
         {ordinary_key('s'), ordinary_key('7'), ordinary_key('9'), ordinary_key('6'),
          ordinary_key('/'), ordinary_key('a'), kEscape, extended_key(key_codes::kUp),
          extended_key(key_codes::kRight), ordinary_key('3'), kEscape}) {
        game.host.press(key);
    }

    play_game(program);

    EXPECT_EQ(game.text_at(1, 1, 10, 15), "SHAPE 0-5?");
    EXPECT_EQ(game.host.keys_pending(), 0u);
    EXPECT_TRUE(game.machine.keys().empty());
    RandomGenerator reference;
    reference.set_state(state);
    for (int i = 0; i < 4; ++i) reference.unit();  // first piece and its rogue test
    const FallingPiece& piece = program.piece;
    EXPECT_EQ(piece.shape, 3);
    EXPECT_EQ(piece.first_index, 48);
    EXPECT_EQ(piece.row, spawn_row(reference.unit()));
    EXPECT_EQ(piece.style, spawn_style(reference.unit()));
    EXPECT_EQ(game.draws_since(state), 7);
}

// The third draw is exactly 0.125: 0.125 * 20 + 2 = 4.5 rounds to the even 4.
TEST_F(GameDriverTest, SpawnDrawsShapeRowAndStyleThenTheRogueTestDrawsOnceRogueOnOrOff) {
    const std::uint32_t third = 0x200000;
    const std::uint32_t second = state_before_draw(third);
    const std::uint32_t first = state_before_draw(second);
    const std::uint32_t start = state_before_draw(first);
    for (const std::int16_t rogue_pieces : {std::int16_t{1}, std::int16_t{0}}) {
        SCOPED_TRACE(rogue_pieces);
        program.settings.rogue_pieces = rogue_pieces;
        game.machine.set_random_state(start);
        game.host.press(kEscape);

        play_game(program);

        const FallingPiece& piece = program.piece;
        EXPECT_EQ(piece.shape, spawn_shape(first / 16777216.0));
        EXPECT_EQ(piece.row, spawn_row(second / 16777216.0));
        EXPECT_EQ(piece.style, 4);
        EXPECT_EQ(piece.column, 3);
        EXPECT_EQ(piece.rotation_offset, 0);
        EXPECT_EQ(game.draws_since(start), 4);
        EXPECT_TRUE(game.host.tones().empty());
    }
}

}  // namespace
}  // namespace driftbox
