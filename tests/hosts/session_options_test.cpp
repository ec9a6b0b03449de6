/*
 * Checks how take_session_options splits a command line in two: the recording and replay options,
 * which it turns into a session, and the rest, which it hands back in order. A line it cannot
 * accept yields a problem instead. One table holds lines that pass, with every field of the
 * session spelled out, and the other holds lines that are refused, with the message for each.
 */
#include "hosts/desktop/session_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace driftbox::platform {
namespace {

// The vector ends with this call, but the views in it point at string literals, so those handed
// back in rest stay valid.
SplitOptions split(std::vector<std::string_view> arguments) {
    return take_session_options(arguments);
}

// An option is taken out together with its value: --mute --record "a b" --window leaves --mute
// --window. Names must match in full, so --recorded is passed on. Whether options go together is
// judged after the whole line, as --speed may stand before its --replay. With --version on the
// line, a --speed without --replay is let through.
TEST(SessionOptions, AcceptedLinesSetTheSessionAndLeaveTheRest) {
    struct Case {
        std::vector<std::string_view> arguments;
        SessionMode mode;
        std::string path;
        bool overwrite;
        double speed;
        bool headless;
        std::vector<std::string_view> rest;
    };
    using enum SessionMode;
    const Case cases[] = {
        {{}, kPlay, "", false, 1.0, false, {}},
        {{"--mute", "--scale", "3"}, kPlay, "", false, 1.0, false, {"--mute", "--scale", "3"}},
        {{"--record", "best.session"}, kRecord, "best.session", false, 1.0, false, {}},
        {{"--record=best.session", "--force"}, kRecord, "best.session", true, 1.0, false, {}},
        {{"--mute", "--record", "a b", "--window"},
         kRecord,
         "a b",
         false,
         1.0,
         false,
         {"--mute", "--window"}},
        {{"--replay", "x", "--speed", "4"}, kReplay, "x", false, 4.0, false, {}},
        {{"--speed=0.5", "--replay=x"}, kReplay, "x", false, 0.5, false, {}},
        {{"--replay", "x", "--headless"}, kReplay, "x", false, 1.0, true, {}},
        {{"--replay", "x", "--speed", "1000"}, kReplay, "x", false, 1000.0, false, {}},
        // From --help or --version on, the line is theirs.
        {{"--help", "--record"}, kPlay, "", false, 1.0, false, {"--help", "--record"}},
        {{"--speed", "2", "--version"}, kPlay, "", false, 2.0, false, {"--version"}},
        {{"--recorded"}, kPlay, "", false, 1.0, false, {"--recorded"}},
    };
    for (const Case& c : cases) {
        const SplitOptions got = split(c.arguments);
        // The first row has no arguments, so taking element 0 without this test would read past
        // the end.
        const std::string line = c.arguments.empty() ? "(none)" : std::string(c.arguments[0]);
        EXPECT_EQ(got.problem, "") << line;
        EXPECT_EQ(got.session.mode, c.mode) << line;
        EXPECT_EQ(got.session.path, c.path) << line;
        EXPECT_EQ(got.session.overwrite, c.overwrite) << line;
        // Exact comparison works because 0.5 and the whole numbers used here have exact binary
        // values.
        EXPECT_EQ(got.session.speed, c.speed) << line;
        EXPECT_EQ(got.session.headless, c.headless) << line;
        EXPECT_EQ(got.rest, c.rest) << line;
    }
}

// A file name may not look like an option: --record --mute is refused for want of a name. A speed
// must be written as a plain decimal, so 1e3 is refused although 1000 is allowed. --force belongs
// to recording, --speed and --headless to replaying, and each is refused without its partner.
TEST(SessionOptions, ABadLineIsRefusedWithOneLineNamingWhy) {
    struct Case {
        std::vector<std::string_view> arguments;
        const char* problem;
    };
    const Case cases[] = {
        {{"--record"}, "--record needs the name of a file to record to"},
        {{"--record", "--mute"}, "--record needs the name of a file to record to"},
        {{"--record="}, "--record needs the name of a file to record to"},
        {{"--replay"}, "--replay needs the name of a recorded session"},
        {{"--record", "a", "--replay", "b"}, "--record and --replay do not go together"},
        {{"--replay", "a", "--replay", "b"}, "--replay is given twice"},
        {{"--replay", "a", "--speed"}, "--speed needs a number from 0.1 to 1000"},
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
    };
    for (const Case& c : cases) {
        const SplitOptions got = split(c.arguments);
        // The program's name is put in front here, so the rows leave it out. Element 0 is read
        // without a test, so each row needs at least one argument.
        EXPECT_EQ(got.problem, std::string("driftbox: ") + c.problem) << c.arguments[0];
    }
}

}  // namespace
}  // namespace driftbox::platform
