/*
 * Checks how parse_desktop_options turns a command line into an action, a set of options and, for
 * a refused line, a message. Arguments count from left to right: a later setting replaces an
 * earlier one, help and version end the reading, and a bad argument before them refuses the line.
 * The tests take accepted lines first, then help and version, then refusals. The last two search
 * the help texts for the options and keys they must name.
 */
#include "hosts/desktop/desktop_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace driftbox::platform {
namespace {

// Takes a vector so that the tests can pass a braced list. The list holds the arguments alone,
// without the program's name in front.
ParsedOptions parse(std::vector<std::string_view> arguments) {
    return parse_desktop_options(arguments);
}

// Scale 2 stands for the 1280x960 of the test's name, twice the 640x480 title screen. The volume
// is compared with the constant, so a new default needs no change here.
TEST(DesktopOptions, NoArgumentsRunA1280By960WindowWithSound) {
    const ParsedOptions parsed = parse({});
    EXPECT_EQ(parsed.action, DesktopAction::kRun);
    EXPECT_FALSE(parsed.options.fullscreen);
    EXPECT_EQ(parsed.options.scale, 2);
    EXPECT_FALSE(parsed.options.mute);
    EXPECT_EQ(parsed.options.volume, kDefaultVolumePercent);
}

// Both ends of the range are accepted, and leading zeros do not matter: 007 is 7. The forms with a
// space and with an equals sign set the same option, so 20 followed by =80 leaves 80. Mute does
// not touch the volume, which stays at 50 in the last row.
TEST(DesktopOptions, VolumeTakesAWholePercentFrom0To100) {
    struct Case {
        std::vector<std::string_view> arguments;
        int volume;
    };
    const Case cases[] = {
        {{"--volume", "0"}, 0},
        {{"--volume", "100"}, 100},
        {{"--volume=35"}, 35},
        {{"--volume", "007"}, 7},
        {{"--volume", "20", "--volume=80"}, 80},
        {{"--mute", "--volume", "50", "--scale", "3"}, 50},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parse(c.arguments);
        EXPECT_EQ(parsed.action, DesktopAction::kRun) << c.volume;
        EXPECT_EQ(parsed.options.volume, c.volume);
    }
}

// Each row states all three options, so it also shows that an option not on the line keeps its
// default. For --fullscreen and --window the last one given decides.
TEST(DesktopOptions, AcceptedLinesSetTheirOptions) {
    struct Case {
        std::vector<std::string_view> arguments;
        bool fullscreen;
        int scale;
        bool mute;
    };
    const Case cases[] = {
        {{"--fullscreen"}, true, 2, false},
        {{"--window"}, false, 2, false},
        {{"--fullscreen", "--window"}, false, 2, false},
        {{"--window", "--fullscreen"}, true, 2, false},
        {{"--mute"}, false, 2, true},
        {{"--scale", "1"}, false, 1, false},
        {{"--scale", "8"}, false, 8, false},
        {{"--scale=3"}, false, 3, false},
        {{"--scale=4", "--scale", "5"}, false, 5, false},
        {{"--mute", "--scale", "6", "--fullscreen"}, true, 6, true},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parse(c.arguments);
        // Names a failing row by its first argument, so rows that begin alike share a label. The
        // test for an empty list is there because front() on an empty vector is undefined.
        const std::string line = c.arguments.empty() ? "" : std::string(c.arguments.front());
        EXPECT_EQ(parsed.action, DesktopAction::kRun) << line;
        EXPECT_EQ(parsed.options.fullscreen, c.fullscreen) << line;
        EXPECT_EQ(parsed.options.scale, c.scale) << line;
        EXPECT_EQ(parsed.options.mute, c.mute) << line;
        EXPECT_TRUE(parsed.problem.empty()) << line;
    }
}

// Reading ends at the first of these options, so the --bogus after --help is not reached and
// cannot refuse the line.
TEST(DesktopOptions, HelpAndVersionActAtOnce) {
    EXPECT_EQ(parse({"--help"}).action, DesktopAction::kShowHelp);
    EXPECT_EQ(parse({"-h"}).action, DesktopAction::kShowHelp);
    EXPECT_EQ(parse({"--mute", "--help", "--bogus"}).action, DesktopAction::kShowHelp);
    EXPECT_EQ(parse({"--version"}).action, DesktopAction::kShowVersion);
    EXPECT_EQ(parse({"--scale", "3", "--version"}).action, DesktopAction::kShowVersion);
    // An argument refused before them still refuses the line.
    EXPECT_EQ(parse({"--bogus", "--help"}).action, DesktopAction::kRefuse);
}

// The messages are compared in full, so a change of wording has to be made here too. An unknown
// option is quoted whole, with any value joined to it. A missing value and an empty one differ:
// --scale at the end of the line gets no "not" part, while --scale= is told "not ''". An option
// that needs a number takes the next argument whatever it looks like, which is why --scale --mute
// complains about '--mute' as a number.
TEST(DesktopOptions, ABadArgumentIsRefusedWithOneLineNamingIt) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* problem;
    };
    const Case cases[] = {
        {{"--foo"}, "driftbox: unknown option '--foo'"},
        {{"--mute", "-x"}, "driftbox: unknown option '-x'"},
        {{"-help"}, "driftbox: unknown option '-help'"},
        {{"level3"}, "driftbox: unknown option 'level3'"},
        {{"--fullscreen=yes"}, "driftbox: unknown option '--fullscreen=yes'"},
        {{"--scales"}, "driftbox: unknown option '--scales'"},
        {{"--scale", "x"}, "driftbox: --scale needs a whole number from 1 to 8, not 'x'"},
        {{"--scale", "0"}, "driftbox: --scale needs a whole number from 1 to 8, not '0'"},
        {{"--scale", "9"}, "driftbox: --scale needs a whole number from 1 to 8, not '9'"},
        {{"--scale", "-2"}, "driftbox: --scale needs a whole number from 1 to 8, not '-2'"},
        {{"--scale", "2.5"}, "driftbox: --scale needs a whole number from 1 to 8, not '2.5'"},
        {{"--scale", "100"}, "driftbox: --scale needs a whole number from 1 to 8, not '100'"},
        {{"--scale=x"}, "driftbox: --scale needs a whole number from 1 to 8, not 'x'"},
        {{"--scale="}, "driftbox: --scale needs a whole number from 1 to 8, not ''"},
        {{"--scale", "--mute"}, "driftbox: --scale needs a whole number from 1 to 8, not '--mute'"},
        {{"--scale"}, "driftbox: --scale needs a whole number from 1 to 8"},
        {{"--volume"}, "driftbox: --volume needs a whole number from 0 to 100"},
        {{"--volume", "101"}, "driftbox: --volume needs a whole number from 0 to 100, not '101'"},
        {{"--volume", "-1"}, "driftbox: --volume needs a whole number from 0 to 100, not '-1'"},
        {{"--volume", "50%"}, "driftbox: --volume needs a whole number from 0 to 100, not '50%'"},
        {{"--volume", "0.5"}, "driftbox: --volume needs a whole number from 0 to 100, not '0.5'"},
        {{"--volume=1000"}, "driftbox: --volume needs a whole number from 0 to 100, not '1000'"},
        {{"--volume="}, "driftbox: --volume needs a whole number from 0 to 100, not ''"},
        {{"--volumes"}, "driftbox: unknown option '--volumes'"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parse(c.arguments);
        EXPECT_EQ(parsed.action, DesktopAction::kRefuse) << c.problem;
        EXPECT_EQ(parsed.problem, c.problem);
        EXPECT_EQ(parsed.problem.find('\n'), std::string::npos) << c.problem;
    }
}

TEST(DesktopOptions, UsageNamesEveryOption) {
    const std::string usage = desktop_usage();
    // Looks for fragments and not the whole text, so the wording around them may change, but the
    // spacing inside one, as in "--scale N", may not.
    for (const char* option : {"-h, --help", "--version", "--fullscreen", "--window", "--scale N",
                               "--volume P", "--mute"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    EXPECT_NE(usage.find("largest whole scale that fits"), std::string::npos);
}

// Checks the order of the two sections as well as the names of the keys.
TEST(DesktopOptions, HelpNamesTheKeysInPlayAndOnTheTitleScreen) {
    const std::string keys = desktop_keys();
    for (const char* key :
         {"cursor up", "cursor down", "Space", "cursor right", "Return", "S, then 0 to 5", "Esc",
          "Ctrl+C", "+ and -", "F1", "F2", "Alt+Enter"}) {
        EXPECT_NE(keys.find(key), std::string::npos) << key;
    }
    const std::size_t title = keys.find("keys on the title screen:");
    // Stops the test if the heading is missing, because npos is the largest position and the
    // comparison after it would then pass for any heading found.
    ASSERT_NE(title, std::string::npos);
    EXPECT_LT(keys.find("keys in play:"), title);
    // find gives the first place, so F2 must not be named in the section on play. A missing F2
    // would give npos and pass here; the loop above is what catches it.
    EXPECT_GT(keys.find("F2"), title);
}

}  // namespace
}  // namespace driftbox::platform
