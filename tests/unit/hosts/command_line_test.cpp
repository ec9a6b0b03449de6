/*
 * Feeds lists of arguments to read_command_line and checks the CommandLine that comes back. An
 * accepted line has an empty problem and an action to run, show help or show the version, while a
 * refused one has kRefuse and a single message that starts with "driftbox: ". The larger tests
 * walk a table of cases, send each through read(), and label failures with shown() or the expected
 * message. Key repeat texts are also parsed and printed directly, without a command line around
 * them. The tests share no state, so they can run in any order.
 */
#include "hosts/desktop/options/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace driftbox::platform {
namespace {

// Taking a vector lets a test write the line as a braced list, with read({}) for no arguments at
// all. The views point at string literals or at a case table, and both outlive the call.
CommandLine read(std::vector<std::string_view> arguments) {
    return read_command_line(arguments);
}

// Puts a space before each argument, so {"--scale", "1"} becomes " --scale 1" in a failure
// message. Arguments are not quoted: "--record=a b" looks like two of them here, although the
// parser received one.
std::string shown(const std::vector<std::string_view>& arguments) {
    std::string line;
    for (std::string_view argument : arguments) {
        line += ' ';
        line += argument;
    }
    return line.empty() ? "(none)" : line;
}

// With no arguments each field must hold its default. The window is checked through its scale of
// 2, which stands for 1280 by 960 on a base of 640 by 480.
TEST(CommandLine, NoArgumentsPlayInA1280By960WindowWithSound) {
    const CommandLine line = read({});
    EXPECT_EQ(line.action, ProgramAction::kRun);
    EXPECT_FALSE(line.desktop.fullscreen);
    EXPECT_EQ(line.desktop.scale, 2);
    EXPECT_FALSE(line.desktop.mute);
    // Compared with the constant here, but the table in the next test spells the default out as
    // 60, so a new default means editing those rows too.
    EXPECT_EQ(line.desktop.volume, kDefaultVolumePercent);
    EXPECT_EQ(line.session.mode, SessionMode::kPlay);
}

// Each row states the expected value of all the listed fields, not just the one its option sets,
// so an option that disturbs another setting fails as well. A new field needs a value in each row.
TEST(CommandLine, AcceptedLinesSetTheirOptions) {
    struct Case {
        std::vector<std::string_view> arguments;
        bool fullscreen;
        int scale;
        bool mute;
        int volume;
        SessionMode mode;
        std::string path;
        bool overwrite;
        double speed;
        bool headless;
    };
    using enum SessionMode;
    // Values may follow as the next argument or after "=", and the rows use both forms. The ends
    // of the ranges are here: 1 and 8 for the scale, 0 and 100 for the volume, 1000 for the speed.
    // "007" must read as 7, so leading zeros are allowed. "--speed=0.5" stands before "--replay=x"
    // to show that an option may come ahead of the one it depends on.
    const Case cases[] = {
        {{"--fullscreen"}, true, 2, false, 60, kPlay, "", false, 1.0, false},
        {{"--window"}, false, 2, false, 60, kPlay, "", false, 1.0, false},
        {{"--mute"}, false, 2, true, 60, kPlay, "", false, 1.0, false},
        {{"--scale", "1"}, false, 1, false, 60, kPlay, "", false, 1.0, false},
        {{"--scale=8"}, false, 8, false, 60, kPlay, "", false, 1.0, false},
        {{"--volume", "0"}, false, 2, false, 0, kPlay, "", false, 1.0, false},
        {{"--volume=100"}, false, 2, false, 100, kPlay, "", false, 1.0, false},
        {{"--volume", "007"}, false, 2, false, 7, kPlay, "", false, 1.0, false},
        {{"--mute", "--scale", "6", "--fullscreen"},
         true,
         6,
         true,
         60,
         kPlay,
         "",
         false,
         1.0,
         false},
        {{"--record", "best.session"},
         false,
         2,
         false,
         60,
         kRecord,
         "best.session",
         false,
         1.0,
         false},
        {{"--record=a b", "--force", "--window"},
         false,
         2,
         false,
         60,
         kRecord,
         "a b",
         true,
         1.0,
         false},
        {{"--replay", "x", "--speed", "4"}, false, 2, false, 60, kReplay, "x", false, 4.0, false},
        {{"--speed=0.5", "--replay=x"}, false, 2, false, 60, kReplay, "x", false, 0.5, false},
        {{"--replay", "x", "--speed", "1000"},
         false,
         2,
         false,
         60,
         kReplay,
         "x",
         false,
         1000.0,
         false},
        {{"--replay", "x", "--headless"}, false, 2, false, 60, kReplay, "x", false, 1.0, true},
        // "-": standard output for a recording, standard input for a replay.
        {{"--record", "-"}, false, 2, false, 60, kRecord, "-", false, 1.0, false},
        {{"--replay", "-", "--headless"}, false, 2, false, 60, kReplay, "-", false, 1.0, true},
    };
    for (const Case& c : cases) {
        const CommandLine line = read(c.arguments);
        const std::string what = shown(c.arguments);
        EXPECT_EQ(line.action, ProgramAction::kRun) << what;
        // A line that should have been accepted prints its refusal message here, which tells more
        // than the wrong action does.
        EXPECT_EQ(line.problem, "") << what;
        EXPECT_EQ(line.desktop.fullscreen, c.fullscreen) << what;
        EXPECT_EQ(line.desktop.scale, c.scale) << what;
        EXPECT_EQ(line.desktop.mute, c.mute) << what;
        EXPECT_EQ(line.desktop.volume, c.volume) << what;
        EXPECT_EQ(line.session.mode, c.mode) << what;
        EXPECT_EQ(line.session.path, c.path) << what;
        EXPECT_EQ(line.session.overwrite, c.overwrite) << what;
        // Exact comparison of doubles works because 0.5, 1, 4 and 1000 all have exact binary
        // forms. A row with a speed such as 0.1 would depend on how the text is converted.
        EXPECT_EQ(line.session.speed, c.speed) << what;
        EXPECT_EQ(line.session.headless, c.headless) << what;
    }
}

// Covers the options that only a replay takes. Each row replays "a", so the mode and path are
// checked in the loop rather than listed in the table.
TEST(CommandLine, AReplaySeeksTakesOverRecordsAndListsLandingsAsAsked) {
    struct Case {
        std::vector<std::string_view> arguments;
        // Empty means the option was not given, which differs from 0: "--from 0" must yield a
        // value of 0, the start of the session.
        std::optional<std::size_t> from;
        std::optional<std::size_t> take_over;
        std::optional<std::string> replay_record;
        bool landings;
        bool overwrite;
    };
    // A bare {} in a row is an empty optional. The last row puts --record and --force ahead of
    // --replay, so the meaning of --record can only be settled once the whole line has been read.
    const Case cases[] = {
        {{"--replay", "a", "--from", "0"}, 0, {}, {}, false, false},
        {{"--replay", "a", "--from=17"}, 17, {}, {}, false, false},
        {{"--replay", "a", "--take-over", "5"}, {}, 5, {}, false, false},
        {{"--replay", "a", "--headless", "--landings"}, {}, {}, {}, true, false},
        {{"--replay", "a", "--headless", "--landings", "--from", "9"}, 9, {}, {}, true, false},
        // --record with --replay, in either order: the file to replay is --replay's.
        {{"--replay", "a", "--record", "b"}, {}, {}, "b", false, false},
        {{"--record", "b", "--force", "--replay", "a", "--take-over", "3"},
         {},
         3,
         "b",
         false,
         true},
    };
    for (const Case& c : cases) {
        const CommandLine line = read(c.arguments);
        const std::string what = shown(c.arguments);
        EXPECT_EQ(line.problem, "") << what;
        EXPECT_EQ(line.session.mode, SessionMode::kReplay) << what;
        // With --record alone the path is the file to write, but beside --replay it must stay the
        // file to read. The recording's name then goes to replay_record, "b" in the last two rows.
        EXPECT_EQ(line.session.path, "a") << what;
        EXPECT_EQ(line.session.from, c.from) << what;
        EXPECT_EQ(line.session.take_over, c.take_over) << what;
        EXPECT_EQ(line.session.replay_record, c.replay_record) << what;
        EXPECT_EQ(line.session.landings, c.landings) << what;
        // --force is accepted with --replay only because --record is there too; without it the
        // line is refused, as the table of bad lines shows.
        EXPECT_EQ(line.session.overwrite, c.overwrite) << what;
    }
}

// Help and version must wait until the whole line has been checked. Acting on --help as soon as it
// is met would hide a fault that comes after it.
TEST(CommandLine, HelpAndVersionActOnlyOnALineWithoutAFault) {
    EXPECT_EQ(read({"--help"}).action, ProgramAction::kShowHelp);
    EXPECT_EQ(read({"-h"}).action, ProgramAction::kShowHelp);
    EXPECT_EQ(read({"--mute", "--help"}).action, ProgramAction::kShowHelp);
    EXPECT_EQ(read({"--version"}).action, ProgramAction::kShowVersion);
    EXPECT_EQ(read({"--scale", "3", "--version"}).action, ProgramAction::kShowVersion);
    // Both are valid together, and help is shown although --version came first.
    EXPECT_EQ(read({"--version", "--help"}).action, ProgramAction::kShowHelp);
    // Each row pairs help or version with a fault of some kind: an unknown option before or after
    // it, a value out of range, a missing file name, --force without --record, and help asked for
    // twice, since -h and --help count as the same option.
    for (const std::vector<std::string_view>& arguments :
         std::vector<std::vector<std::string_view>>{{"--help", "--bogus"},
                                                    {"--version", "--bogus"},
                                                    {"--bogus", "--help"},
                                                    {"--version", "--scale", "9"},
                                                    {"--help", "--record"},
                                                    {"--help", "--force"},
                                                    {"-h", "--help"}}) {
        EXPECT_EQ(read(arguments).action, ProgramAction::kRefuse) << shown(arguments);
    }
}

// Covers --keep, whose value may be left out, --records, which does two different jobs, and
// --key-repeat, which takes a name or a pair of numbers.
TEST(CommandLine, KeepingRecordsAndTheKeyRepeatAreOptionsLikeAnyOther) {
    struct Case {
        std::vector<std::string_view> arguments;
        // kAsBefore is the result when --keep is absent, which keeps "not mentioned" apart from an
        // explicit "off".
        KeepSwitch keep;
        bool list;
        // 0 means that no record was chosen. The number is free for this because "--records 0" is
        // refused.
        int record;
        SessionMode mode;
        std::string repeat;  // as the settings file would keep it
    };
    using enum KeepSwitch;
    // "--keep" takes the next argument as its value when that is "off" but leaves "--mute" alone,
    // so both options work in "--keep --mute". "--records" by itself asks for the list and leaves
    // the mode at kPlay. With a number it switches to kReplay, which is why --speed and --headless
    // are accepted there without --replay.
    const Case cases[] = {
        {{}, kAsBefore, false, 0, SessionMode::kPlay, "desktop"},
        {{"--keep"}, kOn, false, 0, SessionMode::kPlay, "desktop"},
        {{"--keep", "--mute"}, kOn, false, 0, SessionMode::kPlay, "desktop"},
        {{"--keep=on"}, kOn, false, 0, SessionMode::kPlay, "desktop"},
        {{"--keep=off"}, kOff, false, 0, SessionMode::kPlay, "desktop"},
        {{"--keep", "off"}, kOff, false, 0, SessionMode::kPlay, "desktop"},
        {{"--records"}, kAsBefore, true, 0, SessionMode::kPlay, "desktop"},
        {{"--records", "3"}, kAsBefore, false, 3, SessionMode::kReplay, "desktop"},
        {{"--records=12", "--speed", "4"}, kAsBefore, false, 12, SessionMode::kReplay, "desktop"},
        {{"--records", "1", "--headless"}, kAsBefore, false, 1, SessionMode::kReplay, "desktop"},
        {{"--key-repeat", "pc"}, kAsBefore, false, 0, SessionMode::kPlay, "pc"},
        {{"--key-repeat=desktop"}, kAsBefore, false, 0, SessionMode::kPlay, "desktop"},
        {{"--key-repeat", "500,10.9"}, kAsBefore, false, 0, SessionMode::kPlay, "pc"},
        {{"--key-repeat", "250,30"}, kAsBefore, false, 0, SessionMode::kPlay, "250,30"},
        {{"--key-repeat", "1000,2"}, kAsBefore, false, 0, SessionMode::kPlay, "1000,2"},
        {{"--key-repeat", "400,15.5"}, kAsBefore, false, 0, SessionMode::kPlay, "400,15.5"},
    };
    for (const Case& c : cases) {
        const CommandLine line = read(c.arguments);
        const std::string what = shown(c.arguments);
        EXPECT_EQ(line.problem, "") << what;
        EXPECT_EQ(line.keep.keep, c.keep) << what;
        EXPECT_EQ(line.keep.list_records, c.list) << what;
        EXPECT_EQ(line.keep.play_record, c.record) << what;
        EXPECT_EQ(line.session.mode, c.mode) << what;
        // Compares text rather than fields, so each row goes through parsing and back. "500,10.9"
        // must return as "pc", because those numbers are the PC setting. A rate of 15.5 has no
        // whole interval in nanoseconds (1e9 / 15.5 is about 64516129.03), yet it must come back
        // as "15.5".
        EXPECT_EQ(key_repeat_text(line.keep.key_repeat), c.repeat) << what;
    }
    // Both numbers lie within their ranges, so the optional holds a value and can be dereferenced.
    const KeyRepeat own = *key_repeat_from_text("250,4");
    EXPECT_TRUE(own.own);
    // The first number is milliseconds and the field is nanoseconds: 250 * 1,000,000 =
    // 250,000,000.
    EXPECT_EQ(own.delay, 250'000'000);
    // The second number is a rate, so it is turned into a period: 1,000,000,000 / 4 = 250,000,000.
    // That it equals the delay is chance; 250 ms and 4 a second happen to be the same length of
    // time.
    EXPECT_EQ(own.interval, 250'000'000);
    EXPECT_EQ(kPcKeyRepeat.delay, 500'000'000);
    // Converts the interval back to a rate. 1e9 / 10.9 is about 91743119.27, so an interval in
    // whole nanoseconds gives slightly more or less than 10.9. An error of one nanosecond shifts
    // the rate by about 1.2e-7, well within the tolerance.
    EXPECT_NEAR(1e9 / static_cast<double>(kPcKeyRepeat.interval), 10.9, 1e-6);
}

// Pins the exact wording of each refusal, so changing a message or a range in the parser means
// changing the rows here.
TEST(CommandLine, ABadLineIsRefusedWithOneLineNamingWhatIsWrong) {
    struct Case {
        std::vector<std::string_view> arguments;
        // Written without the "driftbox: " prefix, which the loop adds before comparing.
        const char* problem;
    };
    // A missing value ends the message after the range, while an empty one, as in "--scale=", adds
    // "not ''". "--scale" takes whatever follows as its value, so "--scale --mute" complains about
    // '--mute'; "--record --mute" instead reports a missing file name. A lone "-" is an unknown
    // option, though it is a valid name after --record. Speeds must be plain decimals: "1e3" is
    // refused although 1000 is allowed.
    const Case cases[] = {
        {{"--foo"}, "unknown option '--foo'"},
        {{"--mute", "-x"}, "unknown option '-x'"},
        {{"-help"}, "unknown option '-help'"},
        {{"level3"}, "unknown option 'level3'"},
        {{"-"}, "unknown option '-'"},
        {{"--scales"}, "unknown option '--scales'"},
        {{"--volumes"}, "unknown option '--volumes'"},
        {{"--fullscreen=yes"}, "--fullscreen takes no value"},
        {{"--scale", "x"}, "--scale needs a whole number from 1 to 8, not 'x'"},
        {{"--scale", "0"}, "--scale needs a whole number from 1 to 8, not '0'"},
        {{"--scale", "9"}, "--scale needs a whole number from 1 to 8, not '9'"},
        {{"--scale", "-2"}, "--scale needs a whole number from 1 to 8, not '-2'"},
        {{"--scale", "2.5"}, "--scale needs a whole number from 1 to 8, not '2.5'"},
        {{"--scale", "100"}, "--scale needs a whole number from 1 to 8, not '100'"},
        {{"--scale="}, "--scale needs a whole number from 1 to 8, not ''"},
        {{"--scale", "--mute"}, "--scale needs a whole number from 1 to 8, not '--mute'"},
        {{"--scale"}, "--scale needs a whole number from 1 to 8"},
        {{"--volume"}, "--volume needs a whole number from 0 to 100"},
        {{"--volume", "101"}, "--volume needs a whole number from 0 to 100, not '101'"},
        {{"--volume", "-1"}, "--volume needs a whole number from 0 to 100, not '-1'"},
        {{"--volume", "50%"}, "--volume needs a whole number from 0 to 100, not '50%'"},
        {{"--volume=1000"}, "--volume needs a whole number from 0 to 100, not '1000'"},
        {{"--record"}, "--record needs the name of a file to record to"},
        {{"--record", "--mute"}, "--record needs the name of a file to record to"},
        {{"--record="}, "--record needs the name of a file to record to"},
        {{"--replay"}, "--replay needs the name of a recorded session"},
        {{"--replay", "a", "--speed"}, "--speed needs a number from 0.1 to 1000"},
        {{"--replay", "a", "--speed", "-1"}, "--speed needs a number from 0.1 to 1000, not '-1'"},
        {{"--replay", "a", "--speed", "0"}, "--speed needs a number from 0.1 to 1000, not '0'"},
        {{"--replay", "a", "--speed=0.05"}, "--speed needs a number from 0.1 to 1000, not '0.05'"},
        {{"--replay", "a", "--speed", "1001"},
         "--speed needs a number from 0.1 to 1000, not '1001'"},
        {{"--replay", "a", "--speed", "1e3"}, "--speed needs a number from 0.1 to 1000, not '1e3'"},
        {{"--replay", "a", "--speed=inf"}, "--speed needs a number from 0.1 to 1000, not 'inf'"},
        {{"--replay", "a", "--speed", "1.2.3"},
         "--speed needs a number from 0.1 to 1000, not '1.2.3'"},
        {{"--force"}, "--force goes with --record FILE"},
        {{"--replay", "a", "--force"}, "--force goes with --record FILE"},
        {{"--speed", "2"}, "--speed goes with --replay FILE"},
        {{"--record", "a", "--headless"}, "--headless goes with --replay FILE"},
        // A replay's own options, and what they go with.
        {{"--replay", "a", "--from"}, "--from needs the number of a landing (0 for the start)"},
        {{"--replay", "a", "--from", "-1"},
         "--from needs the number of a landing (0 for the start), not '-1'"},
        {{"--replay", "a", "--take-over=x"},
         "--take-over needs the number of a landing (0 for the start), not 'x'"},
        {{"--replay", "a", "--take-over", "1234567890"},
         "--take-over needs the number of a landing (0 for the start), not '1234567890'"},
        {{"--from", "3"}, "--from goes with --replay FILE"},
        {{"--record", "a", "--take-over", "3"}, "--take-over goes with --replay FILE"},
        {{"--replay", "a", "--landings"}, "--landings goes with --headless"},
        {{"--replay", "a", "--from", "2", "--take-over", "4"},
         "--from and --take-over do not go together"},
        {{"--replay", "a", "--headless", "--take-over", "4"},
         "--take-over and --headless do not go together"},
        {{"--replay", "a", "--headless", "--from", "4"},
         "--from with --headless goes with --landings"},
        {{"--record", "b", "--replay", "a", "--headless"},
         "--record and --headless do not go together"},
        {{"--replay", "a", "--record", "-"},
         "--record - and --replay do not go together (the replay reports on standard output)"},
        // Every option at most once, and one setting said one way.
        {{"--replay", "a", "--replay", "b"}, "--replay is given twice"},
        {{"--scale", "2", "--scale", "3"}, "--scale is given twice"},
        {{"--volume", "20", "--volume=80"}, "--volume is given twice"},
        {{"--mute", "--mute"}, "--mute is given twice"},
        {{"--replay", "a", "--headless", "--headless"}, "--headless is given twice"},
        {{"--fullscreen", "--window"}, "--fullscreen and --window do not go together"},
        {{"--mute", "--volume", "50"}, "--mute and --volume do not go together"},
        {{"--keep=maybe"}, "--keep is on or off (--keep alone is on), not 'maybe'"},
        {{"--keep="}, "--keep is on or off (--keep alone is on), not ''"},
        {{"--keep", "--keep=off"}, "--keep is given twice"},
        {{"--records", "0"}, "--records needs the number of a listed record, not '0'"},
        {{"--records", "x"}, "--records needs the number of a listed record, not 'x'"},
        {{"--records=-1"}, "--records needs the number of a listed record, not '-1'"},
        {{"--records", "99999999999"},
         "--records needs the number of a listed record, not '99999999999'"},
        {{"--records", "--replay", "a"}, "--records and --record or --replay do not go together"},
        {{"--records", "2", "--record", "a"},
         "--records and --record or --replay do not go together"},
        {{"--records", "--headless"}, "--headless goes with --replay FILE"},
        {{"--key-repeat"},
         "--key-repeat needs desktop, pc or DELAY,RATE (250 to 1000 ms, 2 to 30 "
         "a second)"},
    };
    for (const Case& c : cases) {
        const CommandLine line = read(c.arguments);
        EXPECT_EQ(line.action, ProgramAction::kRefuse) << c.problem;
        // The whole string is compared, so a trailing newline or a second complaint would fail.
        // Where a line has more than one fault, the row also fixes which is reported.
        EXPECT_EQ(line.problem, std::string("driftbox: ") + c.problem) << shown(c.arguments);
    }
}

// Accepted forms are "pc", "desktop", or a whole delay of 250 to 1000 ms, a comma, and a rate of 2
// to 30 with at most one decimal.
TEST(CommandLine, AKeyRepeatOutOfItsRangesIsRefused) {
    // 249, 1001, 1.9 and 30.1 are the nearest values outside the limits. The others break the
    // form: capitals, a missing half, a fractional delay, a point with no digit or two digits
    // after it, a third number, a wrong separator, a space.
    for (const char* text :
         {"PC", "fast", "249,10", "1001,10", "500,1.9", "500,30.1", "500,", ",10", "500.5,10",
          "500,10.", "500,10.55", "500,10,3", "500;10", "500, 10", "99999,10"}) {
        EXPECT_FALSE(key_repeat_from_text(text).has_value()) << text;
        // Sends the same text through the command line as a separate argument, so the parser and
        // the option must agree on what is refused.
        const std::string_view arguments[] = {"--key-repeat", text};
        EXPECT_EQ(read_command_line(arguments).action, ProgramAction::kRefuse) << text;
    }
}

TEST(CommandLine, UsageNamesTheSessionOptionsAndStandardStreams) {
    const std::string usage = program_usage();
    // Matching is by exact substring, so one entry even fixes where a line of the help wraps and
    // how the next is indented. The space that ends "--keep " keeps "--keep=off" from satisfying
    // it.
    for (const char* option :
         {"--record FILE", "--force", "--replay FILE", "--speed N", "--headless", "--scale N",
          "- for\n                 standard output", "- reads", "--from N", "--take-over N",
          "--landings", "--keep ", "--keep=off", "--records ", "--records N", "--key-repeat R"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace driftbox::platform
