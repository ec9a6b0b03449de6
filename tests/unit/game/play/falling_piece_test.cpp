#include "play/falling_piece.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "machine/program_exit.h"
#include "support/headless_program.h"

namespace driftbox {
namespace {

using platform::ProgramExit;
using platform::ScriptExhausted;
using test_support::HeadlessProgram;
using test_support::state_before_draw;

const KeyString kEscape = ordinary_key(key_codes::kEscape);
const KeyString kCtrlC = ordinary_key(key_codes::kCtrlC);
const KeyString kNothing = ordinary_key('x');  // acts on nothing: a step of filler
constexpr int kStyle = 5;
constexpr int kBlockStyle = 9;
constexpr int kBar = 3;        // shape 3: a straight bar
constexpr int kLying = 0;      // rotation offset of the bar along the row (dx -1..2)
constexpr int kStanding = 4;   // along the column (dy -1..2)
constexpr int kCellSize = 14;  // the default chamber: 22 columns, 13 rows

// One steerable pixel step waits step_delay frames; with one random draw of
// busy work per frame, the generator counts the frames a piece waited.
class FallingPieceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.start_game();
        program.settings.rogue_pieces = 0;
        program.leftmost_filled_column = kNoCells;
        program.pacing.pace_by_retrace = 0;
        program.pacing.busy_wait_rounds = 1;
    }

    void place(int shape, int rotation_offset, int row) {
        FallingPiece& piece = program.piece;
        piece.shape = static_cast<std::int16_t>(shape);
        piece.rotation_offset = static_cast<std::int16_t>(rotation_offset);
        piece.first_index = static_cast<std::int16_t>(16 * shape + rotation_offset);
        piece.last_index = static_cast<std::int16_t>(piece.first_index + 3);
        piece.column = 3;
        piece.row = static_cast<std::int16_t>(row);
        piece.style = kStyle;
    }

    void block(int column, int row) { put_cell(program, column, row, kBlockStyle); }
    void block_column(int column) {
        for (int row = 2; row <= program.geometry.rows - 1; ++row) block(column, row);
    }
    void press_all(const std::vector<KeyString>& keys) {
        for (const KeyString& key : keys) game.host.press(key);
    }

    // Runs the piece and returns the frames it waited (the first draw is the
    // rogue test's).
    int run_counting_frames(bool* rested = nullptr) {
        const std::uint32_t before = game.machine.random().state();
        const bool result = run_falling_piece(program);
        if (rested) *rested = result;
        return game.draws_since(before) - 1;
    }

    int non_black_pixels(int left, int top, int right, int bottom) const {
        int count = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) count += game.machine.display().pixel(x, y) != 0;
        }
        return count;
    }

    static constexpr std::int16_t kNoCells = 999;
    HeadlessProgram game;
    Program& program = game.program;
};

TEST_F(FallingPieceTest, DroppedPieceRunsToTheFloorAndIsDrawnWholeWhereItRests) {
    place(kBar, kLying, 6);
    game.host.press(program.control_keys.drop_key);
    game.machine.clock_seconds();  // settles the drawing cost of setting up the chamber
    const platform::Nanoseconds start = game.machine.now();
    EXPECT_TRUE(run_falling_piece(program));
    const double seconds = static_cast<double>(game.machine.now() - start) / 1e9;
    std::printf(
        "[ measure  ] a dropped bar crosses the default chamber in %.3f s of virtual time\n",
        seconds);
    RecordProperty("dropped_crossing_seconds", std::to_string(seconds));

    // The bar's far end (dx 2) stops against the floor column 22.
    const FallingPiece& piece = program.piece;
    EXPECT_EQ(piece.column, 19);
    EXPECT_EQ(piece.row, 6);
    EXPECT_EQ(piece.pixel_x, kCellSize * 18);
    EXPECT_EQ(piece.pixel_y, kCellSize * 5 + 8);
    for (int column = 2; column <= 21; ++column) {
        for (int row = 2; row <= 12; ++row) ASSERT_EQ(cell_at(program, column, row), 0);
    }
    // Face 3i + 20 inside the cell; the right edge (shadow, 3i + 21) of the
    // reference cell survives the erase line its right neighbour drew.
    const int x = kCellSize * 18;
    const int y = kCellSize * 5 + 8;
    EXPECT_EQ(game.machine.display().pixel(x + 6, y + 6), 3 * kStyle + 20);
    EXPECT_EQ(game.machine.display().pixel(x + kCellSize - 1, y + 6), 3 * kStyle + 21);
    EXPECT_EQ(game.machine.display().pixel(x + 2 * kCellSize - 1, y + 6), 3 * kStyle + 21);
}

// Column 4 blocked: the standing bar rests in column 3 after one pass of 14
// steps of 2 frames, unless a key costs it a step.
struct StepCostCase {
    const char* name;
    int rotation_offset;
    int row;
    int blocked_column;
    std::vector<KeyString> keys;
    int rest_column;
    int rest_row;
    int rest_rotation;
    int frames;
};

class FallingPieceStepCost : public FallingPieceTest,
                             public ::testing::WithParamInterface<StepCostCase> {};

TEST_P(FallingPieceStepCost, FreeMovesAndEveryRotationCostAStepBlockedMovesNothing) {
    const StepCostCase& c = GetParam();
    place(kBar, c.rotation_offset, c.row);
    block_column(c.blocked_column);
    press_all(c.keys);
    bool rested = false;
    EXPECT_EQ(run_counting_frames(&rested), c.frames);
    EXPECT_TRUE(rested);
    EXPECT_EQ(program.piece.column, c.rest_column);
    EXPECT_EQ(program.piece.row, c.rest_row);
    EXPECT_EQ(program.piece.rotation_offset, c.rest_rotation);
    EXPECT_EQ(program.piece.first_index, 16 * kBar + c.rest_rotation);
}

const ControlKeys kDefaults;

INSTANTIATE_TEST_SUITE_P(
    FallingPiece, FallingPieceStepCost,
    ::testing::Values(
        StepCostCase{"no_key", kStanding, 5, 4, {}, 3, 5, kStanding, 28},
        StepCostCase{"filler_key", kStanding, 5, 4, {kNothing, kNothing}, 3, 5, kStanding, 28},
        StepCostCase{"up_free", kStanding, 5, 4, {kDefaults.up_key}, 3, 4, kStanding, 30},
        StepCostCase{"down_free", kStanding, 5, 4, {kDefaults.down_key}, 3, 6, kStanding, 30},
        StepCostCase{
            "up_against_top_wall", kStanding, 3, 4, {kDefaults.up_key}, 3, 3, kStanding, 28},
        StepCostCase{"down_against_bottom_wall",
                     kStanding,
                     10,
                     4,
                     {kDefaults.down_key},
                     3,
                     10,
                     kStanding,
                     28},
        // Lying at row 2, standing would reach row 1; at row 11, row 13.
        StepCostCase{
            "rotation_undone_at_top_wall", kLying, 2, 6, {kDefaults.rotate_key}, 3, 2, kLying, 30},
        StepCostCase{"rotation_undone_at_bottom_wall",
                     kLying,
                     11,
                     6,
                     {kDefaults.rotate_key},
                     3,
                     11,
                     kLying,
                     30},
        // Standing, it fits past column 5 and rests against column 6 after three passes.
        StepCostCase{"rotation_free", kLying, 5, 6, {kDefaults.rotate_key}, 5, 5, kStanding, 86},
        StepCostCase{"drop", kStanding, 5, 4, {kDefaults.drop_key}, 3, 5, kStanding, 0}),
    [](const auto& p) { return std::string(p.param.name); });

struct StepDelayCase {
    Score score;
    int frames;
};

class FallingPieceStepDelay : public FallingPieceTest,
                              public ::testing::WithParamInterface<StepDelayCase> {};

// Column 7 blocked: passes through columns 3, 4, 5 and 6, 14 steps each.
TEST_P(FallingPieceStepDelay, OneFrameAStepAbove300FromColumnFiveAndAbove1000Everywhere) {
    program.score = GetParam().score;
    place(kBar, kStanding, 5);
    block_column(7);
    EXPECT_EQ(run_counting_frames(), GetParam().frames);
    EXPECT_EQ(program.piece.column, 6);
}

INSTANTIATE_TEST_SUITE_P(FallingPiece, FallingPieceStepDelay,
                         ::testing::Values(StepDelayCase{0, 4 * 28}, StepDelayCase{300, 4 * 28},
                                           StepDelayCase{301, 2 * 28 + 2 * 14},
                                           StepDelayCase{1000, 2 * 28 + 2 * 14},
                                           StepDelayCase{1001, 4 * 14}),
                         [](const auto& p) { return "score_" + std::to_string(p.param.score); });

struct RogueCase {
    const char* name;
    Score score;
    std::int16_t leftmost_filled_column;
    std::int16_t rogue_pieces;
    std::uint32_t draw;  // the rogue test's random number, times 2^24
    bool rogue;
};

class FallingPieceRogue : public FallingPieceTest,
                          public ::testing::WithParamInterface<RogueCase> {};

TEST_P(FallingPieceRogue, RogueWhenTheScaledDrawPasses10000TheLeftHalfIsEmptyAndTheSwitchIsOn) {
    const RogueCase& c = GetParam();
    program.score = c.score;
    program.leftmost_filled_column = c.leftmost_filled_column;
    program.settings.rogue_pieces = c.rogue_pieces;
    game.machine.set_text_colour(6);
    place(kBar, kStanding, 5);
    block_column(4);
    game.machine.set_random_state(state_before_draw(c.draw));

    // A rogue piece cannot be steered and never waits; a steerable one waits
    // two frames on each of its 14 steps.
    EXPECT_EQ(run_counting_frames(), c.rogue ? 0 : 28);
    EXPECT_EQ(program.piece.steerable, c.rogue ? 0 : 1);
    const auto& tones = game.host.tones();
    if (!c.rogue) {
        EXPECT_TRUE(tones.empty());
        return;
    }
    EXPECT_EQ(game.text_at(1, 1, 17, 6), "Rogue piece!     ");
    ASSERT_EQ(tones.size(), 160u);
    for (int sweep = 0; sweep < 8; ++sweep) {
        const double first = sweep % 2 == 0 ? 700 : 1300;
        const double last = sweep % 2 == 0 ? 1270 : 730;
        EXPECT_EQ(tones[20 * sweep].frequency, first) << sweep;
        EXPECT_EQ(tones[20 * sweep + 19].frequency, last) << sweep;
    }
}

constexpr std::uint32_t kHighest = 0xFFFFFF;
constexpr std::uint32_t kHalf = 0x800000;
// 15253540 / 2^24 * 11000 is just above 10001; one less is just below.
constexpr std::uint32_t kJustRogueAt1000 = 15253540;

INSTANTIATE_TEST_SUITE_P(
    FallingPiece, FallingPieceRogue,
    ::testing::Values(RogueCase{"score_0_never", 0, 999, 1, kHighest, false},
                      RogueCase{"score_1_never", 1, 999, 1, kHighest, false},
                      RogueCase{"score_2_top_draw", 2, 999, 1, kHighest, true},
                      RogueCase{"score_1000_just_above", 1000, 999, 1, kJustRogueAt1000, true},
                      RogueCase{"score_1000_just_below", 1000, 999, 1, kJustRogueAt1000 - 1, false},
                      // score + 10000 no longer fits 16 bits: the chance keeps growing.
                      RogueCase{"score_40000_half_draw", 40000, 999, 1, kHalf, true},
                      RogueCase{"cells_in_column_11_of_22", 1000, 11, 1, kHighest, false},
                      RogueCase{"cells_from_column_12_of_22", 1000, 12, 1, kHighest, true},
                      RogueCase{"switched_off", 1000, 999, 0, kHighest, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(FallingPieceTest, PauseShowsPauseAtRowOneColumn34AndWaitsForAKey) {
    game.machine.set_text_colour(6);
    place(kBar, kStanding, 5);
    game.host.press(program.control_keys.pause_key);
    EXPECT_THROW(run_falling_piece(program), ScriptExhausted);
    EXPECT_EQ(game.text_at(1, 34, 5, 6), "PAUSE");
}

class FallingPiecePauseKey : public FallingPieceTest,
                             public ::testing::WithParamInterface<KeyString> {};

TEST_P(FallingPiecePauseKey, AnyKeyEndsThePauseIsDroppedAndThePieceGoesOnFromTheSameStep) {
    game.machine.set_text_colour(6);
    place(kBar, kStanding, 5);
    block_column(4);
    game.host.press(program.control_keys.pause_key);
    game.host.press_when_idle(GetParam());
    bool rested = false;
    EXPECT_EQ(run_counting_frames(&rested), 28);
    EXPECT_TRUE(rested);
    EXPECT_EQ(game.host.keys_pending(), 0u);
    EXPECT_EQ(game.text_at(1, 34, 5, 6), "     ");
}

INSTANTIATE_TEST_SUITE_P(FallingPiece, FallingPiecePauseKey,
                         ::testing::Values(kEscape, ordinary_key('s'), kCtrlC,
                                           ordinary_key(key_codes::kReturn), kNothing),
                         [](const auto& p) {
                             const char c = p.param[0];
                             return c == 27   ? std::string("escape")
                                    : c == 3  ? std::string("ctrl_c")
                                    : c == 13 ? std::string("return")
                                              : std::string(1, c);
                         });

TEST_F(FallingPieceTest, SErasesThePieceAndEscLeavesItDrawn) {
    // The standing bar at row 5 covers rows 4..7; three filler steps draw it
    // at x 17..30, then the fourth step reads the key.
    const int top = 8 + kCellSize * 3;
    const int bottom = 8 + kCellSize * 7 - 1;
    for (const KeyString& key : {ordinary_key('s'), kEscape}) {
        place(kBar, kStanding, 5);
        press_all({kNothing, kNothing, kNothing, key});
        EXPECT_FALSE(run_falling_piece(program));
        EXPECT_EQ(program.last_key, key);
        EXPECT_EQ(non_black_pixels(0, top, 41, bottom), key == kEscape ? 4 * 196 : 0);
        EXPECT_EQ(game.machine.display().pixel(17 + 6, top + 6),
                  key == kEscape ? 3 * kStyle + 20 : 0);
    }
}

// Keys read while the piece cannot be steered are used up and do nothing, on
// its very last step too: 14 keys for the 14 steps of the one pass.
TEST_F(FallingPieceTest, KeysReadByARogueOrDroppedPieceAreUsedUpWithoutEffect) {
    const std::vector<KeyString> dropped = {kEscape, kCtrlC, program.control_keys.pause_key};
    for (bool rogue : {true, false}) {
        SCOPED_TRACE(rogue ? "rogue" : "dropped");
        place(kBar, kStanding, 5);
        block_column(4);
        std::vector<KeyString> keys;
        if (!rogue) keys.push_back(program.control_keys.drop_key);
        while (keys.size() < 10) keys.push_back(kNothing);
        keys.insert(keys.end(), dropped.begin(), dropped.end());
        keys.push_back(ordinary_key('s'));
        ASSERT_EQ(keys.size(), 14u);
        press_all(keys);
        program.score = rogue ? 5000 : 0;
        program.settings.rogue_pieces = rogue ? 1 : 0;
        game.machine.set_random_state(state_before_draw(kHighest));

        bool rested = false;
        EXPECT_EQ(run_counting_frames(&rested), 0);
        EXPECT_TRUE(rested);
        EXPECT_EQ(program.piece.column, 3);
        EXPECT_EQ(program.last_key, "s");
        EXPECT_EQ(game.host.keys_pending(), 0u);
        EXPECT_TRUE(game.machine.keys().empty());
    }
}

// Controls are tested before the fixed keys, and PAUSE after Ctrl+C.
TEST_F(FallingPieceTest, ControlKeysComeBeforeTheFixedKeysAndCtrlCBeforePause) {
    place(kBar, kStanding, 5);
    game.host.press(kCtrlC);
    EXPECT_THROW(run_falling_piece(program), ProgramExit);

    program.control_keys.pause_key = kCtrlC;
    place(kBar, kStanding, 5);
    game.host.press(kCtrlC);
    EXPECT_THROW(run_falling_piece(program), ProgramExit);

    program.control_keys.drop_key = ordinary_key('s');
    program.control_keys.up_key = kEscape;
    block_column(4);
    place(kBar, kStanding, 5);
    press_all({kEscape, ordinary_key('s')});
    EXPECT_EQ(run_counting_frames(), 2);  // one step moved up, then dropped
    EXPECT_EQ(program.piece.row, 4);
    EXPECT_EQ(program.piece.steerable, 0);
}

}  // namespace
}  // namespace driftbox
