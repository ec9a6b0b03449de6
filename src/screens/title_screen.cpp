/*
 * Shows the title text and lets the player change settings until a game is started or the program
 * is left. title_screen alternates two steps: build_screen prints everything and plays the tones,
 * then run_key_loop reads keys and changes the object size, the rogue switch or the control keys
 * straight in Program. The loop's result says only whether to build again; the caller learns from
 * program.last_key whether SPACE or ESC ended it.
 */
#include "screens/title_screen.h"

#include <array>
#include <string_view>

#include "present/frames.h"
#include "present/text_screen.h"
#include "screens/control_keys_setup.h"
#include "screens/status_line.h"
#include "state/program.h"

namespace driftbox {

namespace {

// Everything the player reads on this screen, in the order it is printed.
constexpr std::string_view kScoreLabel = "Score:";
constexpr std::string_view kHighScoreLabel = "     High Score:";
constexpr std::string_view kCaption = " D R I F T B O X ";
// Leading blanks keep the notice clear of the frame's bands in columns 1-2.
constexpr std::string_view kMakerNotice =
    "      Shareware from Moonpuddle Softworks - please copy it and pass it on!";
// The keys named here are the defaults in ControlKeys. The text is fixed, so it does not change
// when the player sets up other keys.
constexpr std::array<std::string_view, 15> kHelpLines = {
    "        DRIFTBOX is one step beyond TUMBLO! The object of the game is to",
    "      form complete lines of pieces on the 'floor', without any gaps. ",
    "      When you do this, the line is taken out and the pieces 'collapse'",
    "      to the right 1 line, and your score is incremented. If you fill",
    "      up the chamber, you lose the game, so it is important to keep making",
    "      lines. As the game progresses, the game gets faster, and you will",
    "      get ROGUE pieces which can not be stopped! Note that DRIFTBOX drops",
    "      pieces left-to-right, to make full use of the screen.",
    "        Use the CURSOR UP/DOWN keys to position the piece, the SPACE BAR",
    "      to rotate it, and the CURSOR RIGHT to drop it fast. Hit ESC to ",
    "      abort the game. Hit RETURN to PAUSE the game. You can select the",
    "      piece size NOW with the +/- keys. You can disable ROGUE pieces with",
    "      F1 now, or set up your own control keys with F2.",
    "      If you hit S, you can get a cheat mode, which allows you to",
    "      select a shape of your choice - select 0-5.",
};
constexpr std::string_view kPrompt = "                          Hit SPACE to play, ESC to end";

constexpr int kScoreColour = 6;
constexpr int kCaptionColour = 14;
constexpr int kNoticeColour = 5;
constexpr int kHelpColour = 10;
constexpr int kPromptColour = 7;

constexpr int kScoreRow = 1;
constexpr int kScoreColumn = 25;
constexpr int kCaptionRow = 5;
constexpr int kCaptionColumn = 31;
constexpr int kNoticeRow = 8;

// Both ends can be reached: "+" still works at 19 and gives 20, and is ignored at 20.
constexpr std::int16_t kSmallestSize = 8;
constexpr std::int16_t kLargestSize = 20;

constexpr std::array<double, 4> kGreetingTones = {500, 1000, 500, 1000};
constexpr double kGreetingToneTicks = 1;

void build_screen(Program& program) {
    platform::Machine& machine = program.machine;
    enter_text_screen(program);

    machine.set_text_cursor(kScoreRow, kScoreColumn);
    machine.set_text_colour(kScoreColour);
    machine.print_text(kScoreLabel, false);
    machine.print_number(program.score, false);
    machine.print_text(kHighScoreLabel, false);
    machine.print_number(program.high_score, true);

    machine.set_text_colour(kCaptionColour);
    framed_caption(program, kCaptionRow, kCaptionColumn, kCaption);

    machine.set_text_colour(kNoticeColour);
    machine.set_text_cursor(kNoticeRow, 1);
    machine.print_text(kMakerNotice, true);

    machine.set_text_colour(kHelpColour);
    // The notice on row 8 leaves the cursor on row 9, so this blank keeps row 9 empty, the fifteen
    // help lines take rows 10 to 24 and the prompt lands on row 26. The status line has row 28, so
    // there is little room for more help.
    machine.print_text("", true);
    for (std::string_view line : kHelpLines) machine.print_text(line, true);
    machine.print_text("", true);

    machine.set_text_colour(kPromptColour);
    machine.print_text(kPrompt, true);

    // Drawn after the text so that nothing printed can cut into its bands;
    // the score row stays above it.
    draw_bevel_frame(program, 1, 17, 639, 479, true);
    // Also runs derive_geometry, so the geometry fits the object size before any key is read.
    show_status_line(program);

    for (double frequency : kGreetingTones) machine.play_tone(frequency, kGreetingToneTicks);
}

enum class LoopEnd { kLeave, kRebuild };

LoopEnd run_key_loop(Program& program) {
    platform::Machine& machine = program.machine;
    // A reference into program.geometry, so a step of the size is stored at once. The other
    // geometry fields still fit the old size until show_status_line runs derive_geometry, which is
    // why each change must be followed by that call.
    std::int16_t& size = program.object_size();
    const KeyString f1 = extended_key(key_codes::kF1);
    const KeyString f2 = extended_key(key_codes::kF2);
    for (;;) {
        // Kept in Program and not in a local, because the caller needs the last key after the
        // screen returns.
        program.last_key = machine.read_key();
        const KeyString& key = program.last_key;
        // The keypad's "+" and "-" arrive as these same characters.
        if (key == ordinary_key(key_codes::kEscape)) {
            return LoopEnd::kLeave;
        } else if (key == ordinary_key(key_codes::kCtrlC)) {
            machine.end_program();
        } else if (key == "+" && size < kLargestSize) {
            ++size;
            show_status_line(program);
        } else if (key == "-" && size > kSmallestSize) {
            --size;
            show_status_line(program);
        } else if (key == f1) {
            // Swaps 0 and 1. The status line uses the value to pick a three-character label, so it
            // must stay one of these two: 1 shows ON, 0 shows OFF.
            program.settings.rogue_pieces =
                static_cast<std::int16_t>(1 - program.settings.rogue_pieces);
            show_status_line(program);
        } else if (key == f2) {
            setup_control_keys(program);
            return LoopEnd::kRebuild;
        } else if (key == ordinary_key(key_codes::kSpace)) {
            // SPACE itself, not the rotate key: play starts even when the
            // player moved rotation elsewhere.
            return LoopEnd::kLeave;
        }
    }
}

}  // namespace

void title_screen(Program& program) {
    do {
        build_screen(program);
    } while (run_key_loop(program) == LoopEnd::kRebuild);
}

}  // namespace driftbox
