// Keeping on the desktop, with the XDG places in a folder of the test's own:
// nothing touched while it is off; with it on, the settings kept and every
// game that ends with a score kept as a record that replays to it; files
// that cannot be used named in one line and set aside, never deleted.

#include "main/desktop/desktop_keeping.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "hosts/headless/headless_host.h"
#include "keep/kept_file.h"
#include "machine/program_exit.h"
#include "main/records/record_keeper.h"
#include "main/records/records_listing.h"
#include "main/records/records_table.h"
#include "main/replay/recorded_session.h"
#include "session/session_writer.h"
#include "support/session_scripts.h"

namespace driftbox {
namespace {

namespace fs = std::filesystem;
using test_support::kScriptMs;

const KeyString kSpace = ordinary_key(key_codes::kSpace);
const KeyString kEscape = ordinary_key(key_codes::kEscape);

// Gives each test an empty home folder. Several DesktopKeeping objects made in one test stand for
// successive runs of the program, which share nothing but the files in that folder.
class DesktopKeepingTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name keep test programs that run at the same time out of
        // each other's folders.
        home_ = fs::temp_directory_path() /
                ("driftbox_keeping_" + std::to_string(::getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home_);
        fs::create_directories(home_);
        ::setenv("HOME", home_.c_str(), 1);
        // These variables would take the place of the folders under HOME, and the tests would then
        // read and write the files of whoever runs them.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            ::unsetenv(variable);
        }
    }
    void TearDown() override { fs::remove_all(home_); }

    // With no choice given, keeping is on or off as an earlier run left it on disk, and off in an
    // empty home. The messages are cleared first, so messages() starts afresh with the newest
    // object.
    DesktopKeeping keeping(platform::KeepSwitch choice = platform::KeepSwitch::kAsBefore) {
        platform::KeepOptions options;
        options.keep = choice;
        messages_.str("");
        return DesktopKeeping(options, messages_);
    }
    std::string messages() const { return messages_.str(); }

    // Plays the program on the headless machine as the desktop does with
    // keeping on: `script` types the keys.
    static void play(DesktopKeeping& kept,
                     const std::function<void(platform::HeadlessHost&)>& script) {
        platform::HeadlessHost host;
        // The keys are queued before the machine exists; the program then runs through them
        // without any further input.
        script(host);
        platform::Machine machine(host);
        Program program(machine);
        // Must come before the writer is made, since the session's start is taken from these
        // settings and a replay has to begin from the same ones.
        program.starting = kept.starting();
        RecordKeeper keeper(kept, machine, nullptr);
        // The keeper has two roles: it watches the program as its observer, and it receives what
        // the writer below puts out.
        program.observer = &keeper;
        platform::SessionWriter writer(keeper, DRIFTBOX_VERSION, machine,
                                       session_start_of(program.starting));
        try {
            // Leaving the program throws ProgramExit, which is the normal end here; any other
            // exception goes on to the test and fails it.
            run_recorded(program, writer);
        } catch (const platform::ProgramExit&) {
        }
        // Read back after the run, so that what was chosen during play is kept: the tests find
        // size 20 afterwards, although the default is 14.
        kept.game_settings_now(game_settings_of(program));
    }

    // A game of `lines` lines given up with ESC, a game of none, the end.
    static void two_games(platform::HeadlessHost& host, int lines) {
        test_support::type_lines_only(host, lines);
        host.press(kEscape, 1000 * kScriptMs);
        host.press_when_idle(kSpace);
        host.press(kEscape, 1000 * kScriptMs);
        test_support::leave(host);
    }

    // Reads the folder anew at each call and lists just the names ending in .session, so a file
    // set aside as .bad is not counted.
    std::vector<std::string> records() const {
        return platform::files_in((home_ / ".local/share/driftbox/records").string(), ".session")
            .names;
    }
    fs::path records_folder() const { return home_ / ".local/share/driftbox/records"; }
    fs::path settings_file() const { return home_ / ".config/driftbox/settings"; }

    // A file that is missing or cannot be opened gives an empty string.
    static std::string text_of(const fs::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path home_;
    std::ostringstream messages_;
};

TEST_F(DesktopKeepingTest, WhileKeepingIsOffNothingIsReadOrWritten) {
    DesktopKeeping off = keeping();
    EXPECT_FALSE(off.on());
    play(off, [](platform::HeadlessHost& host) { two_games(host, 2); });
    // A game with a score was played, so there was something to keep; not even an empty folder may
    // appear.
    EXPECT_TRUE(fs::is_empty(home_));
    EXPECT_EQ(messages(), "");
}

TEST_F(DesktopKeepingTest, EachGameWithAScoreIsKeptAsARecordThatReplaysToIt) {
    DesktopKeeping on = keeping(platform::KeepSwitch::kOn);
    ASSERT_TRUE(on.on()) << messages();
    EXPECT_NE(messages().find("keeping the settings in " + settings_file().string()),
              std::string::npos);
    play(on, [](platform::HeadlessHost& host) { two_games(host, 3); });
    ASSERT_EQ(records().size(), 1u) << "a game without a score is not a record";

    // Checked afresh, not from what the program noted when it kept it.
    fs::remove_all(home_ / ".cache");
    std::vector<std::string> warnings;
    const RecordsTable table =
        read_records(on.places(), true, [&](const std::string& line) { warnings.push_back(line); });
    EXPECT_TRUE(warnings.empty());
    ASSERT_EQ(table.records.size(), 1u);
    const platform::RecordCheck& check = table.records[0].check;
    EXPECT_TRUE(check.replays) << check.problem;
    // Each cleared line is worth 10 points in these games, so three lines make 30.
    EXPECT_EQ(check.score, 30);
    EXPECT_EQ(check.lines, 3);
    EXPECT_EQ(check.object_size, 20);
    EXPECT_TRUE(check.rogue_pieces);
    EXPECT_GT(check.length, 3 * platform::kNanosecondsPerSecond);

    // The next run starts at that size, with that best score.
    DesktopKeeping again = keeping();
    // No switch was given this time: keeping is on because the run before left it on.
    ASSERT_TRUE(again.on());
    const StartingSettings start = again.starting();
    EXPECT_EQ(start.object_size, 20);
    EXPECT_EQ(start.high_score, 30);
    std::ostringstream listing;
    again.list_records(listing);
    EXPECT_NE(listing.str().find("Object size 20, rogue pieces on:"), std::string::npos);
    EXPECT_NE(listing.str().find("    1     1        30       3"), std::string::npos)
        << listing.str();
    // Records are numbered from 1, and a number past the last one gives no file.
    EXPECT_EQ(again.record_file(1), (records_folder() / records()[0]).string());
    EXPECT_EQ(again.record_file(2), std::nullopt);
}

TEST_F(DesktopKeepingTest, SwitchingOffKeepsTheFilesAndSwitchingOnBringsTheSettingsBack) {
    DesktopKeeping on = keeping(platform::KeepSwitch::kOn);
    play(on, [](platform::HeadlessHost& host) { two_games(host, 1); });
    ASSERT_NE(text_of(settings_file()).find("size 20\n"), std::string::npos);

    DesktopKeeping off = keeping(platform::KeepSwitch::kOff);
    EXPECT_FALSE(off.on());
    EXPECT_NE(messages().find("keeping is off; nothing was deleted"), std::string::npos);
    // The settings file leaves its place but the record stays where it was, and the next run
    // without a choice is still off.
    EXPECT_FALSE(fs::exists(settings_file()));
    EXPECT_EQ(records().size(), 1u);
    EXPECT_FALSE(keeping().on());

    DesktopKeeping back = keeping(platform::KeepSwitch::kOn);
    EXPECT_TRUE(back.on());
    // The default is 14, so 20 can only come from what was kept before switching off.
    EXPECT_EQ(back.starting().object_size, 20);
}

TEST_F(DesktopKeepingTest, ARecordChangedByHandDoesNotReplayAndOneCutOffIsSetAside) {
    DesktopKeeping on = keeping(platform::KeepSwitch::kOn);
    play(on, [](platform::HeadlessHost& host) { two_games(host, 2); });
    play(on, [](platform::HeadlessHost& host) { two_games(host, 1); });
    ASSERT_EQ(records().size(), 2u);
    // Both paths are fixed now, because records() reads the folder again and its list changes once
    // a file is set aside.
    const fs::path changed = records_folder() / records()[0];
    const fs::path cut = records_folder() / records()[1];
    std::string text = text_of(changed);
    const std::size_t score = text.find("score=10 ");
    ASSERT_NE(score, std::string::npos);
    // The new text is as long as the old, nine characters, so the file keeps its form and just its
    // claim about the score is false.
    text.replace(score, 9, "score=90 ");
    std::ofstream(changed) << text;
    const std::string whole = text_of(cut);
    // Half a session breaks off too early to be read as a record, which is a different failure
    // from one that reads well but replays to another score.
    std::ofstream(cut) << whole.substr(0, whole.size() / 2);

    std::ostringstream listing;
    DesktopKeeping again = keeping();
    again.list_records(listing);
    EXPECT_NE(listing.str().find(records()[0] + ": does not replay (the replay differs"),
              std::string::npos)
        << listing.str();
    // One record has a false score and the other is cut off, so none is left to list.
    EXPECT_NE(listing.str().find("No records that replay"), std::string::npos);
    EXPECT_NE(messages().find(cut.string() + ": not a record: line "), std::string::npos);
    EXPECT_TRUE(fs::exists(cut.string() + ".bad")) << "set aside, not deleted";
    EXPECT_EQ(again.starting().high_score, 0) << "a record that does not replay counts for nothing";
}

TEST_F(DesktopKeepingTest, CorruptSettingsFallBackEachWithOneLine) {
    // Switching on first creates the folder and the settings file; the run below then finds
    // keeping on and reads the text put in its place.
    ASSERT_TRUE(keeping(platform::KeepSwitch::kOn).on());
    std::ofstream(settings_file()) << "size 99\nrogue off\nkeys up down\nscale 3\nvolume loud\n"
                                      "key-repeat 100,5\nfullscreen maybe\ncolour red\n";
    DesktopKeeping kept = keeping();
    const StartingSettings start = kept.starting();
    EXPECT_EQ(start.object_size, 14);
    EXPECT_EQ(start.rogue_pieces, 0);
    EXPECT_EQ(start.control_keys, ControlKeys{});
    platform::CommandLine line;
    kept.apply(line);
    EXPECT_EQ(line.desktop.scale, 3);
    EXPECT_EQ(line.desktop.volume, platform::kDefaultVolumePercent);
    EXPECT_FALSE(line.keep.key_repeat.own);
    // Taken after both starting() and apply(), so complaints from either are included.
    const std::string said = messages();
    for (const char* part :
         {"line 1: size 99: the object size is a number from 8 to 20; the default 14 stands",
          "line 3: keys up down: keys are five", "line 5: volume loud: --volume needs",
          "line 6: key-repeat 100,5: --key-repeat needs", "line 7: fullscreen maybe",
          "line 8: no setting is called 'colour'"}) {
        EXPECT_NE(said.find(part), std::string::npos) << part << "\n" << said;
    }
    // Six of the eight lines are bad and get one line each; "rogue off" and "scale 3" are good and
    // get none.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 6) << said;

    // Options on the command line win, and are not written back.
    platform::CommandLine given;
    given.desktop.scale = 5;
    // Marks the scale as chosen by the user; apply() then leaves 5 alone instead of putting in the
    // kept 3.
    given.desktop.scale_given = true;
    kept.apply(given);
    EXPECT_EQ(given.desktop.scale, 5);
    EXPECT_NE(text_of(settings_file()).find("scale 3"), std::string::npos);
}

TEST_F(DesktopKeepingTest, BadPlacesAndFilesGetOneLineAndTheGamePlaysOn) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        const char* said;
        // Records expected from each of the two games played, so the total is twice this.
        std::size_t records;
        long lines;  // after the one that says keeping is on, if it comes
    };
    const Case cases[] = {
        {"a records folder that is a file",
         [](const fs::path& home) {
             // Makes the folders above it properly, so that the records entry itself is the one
             // thing wrong.
             fs::create_directories(home / ".local/share/driftbox");
             std::ofstream(home / ".local/share/driftbox/records") << "x";
         },
         "warning: cannot keep the record: cannot use", 0, 3},
        {"a records folder that is a link elsewhere",
         [](const fs::path& home) {
             fs::create_directories(home / "elsewhere");
             fs::create_directories(home / ".local/share/driftbox");
             fs::create_directory_symlink(home / "elsewhere",
                                          home / ".local/share/driftbox/records");
         },
         "it is a symbolic link; the game plays on without keeping it", 0, 2},
        {"a huge settings file",
         [](const fs::path& home) {
             fs::create_directories(home / ".config/driftbox");
             // 1 << 20 is 1048576 bytes, the size named in the expected message.
             std::ofstream(home / ".config/driftbox/settings") << std::string(1 << 20, '#');
         },
         "too large (1048576 bytes); set aside as settings.bad, and the defaults stand", 1, 1},
        {"a read-only home for the records",
         [](const fs::path&) { ::setenv("XDG_DATA_HOME", "/sys/kernel", 1); },
         "warning: cannot keep the record: cannot make the folder /sys/kernel/driftbox", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again by hand for each case: it empties the home folder, so that nothing prepared
        // or kept for one case is there for the next.
        SetUp();
        // Has to come before the DesktopKeeping is made, which must meet the bad place or file
        // from its start.
        c.prepare(home_);
        DesktopKeeping on = keeping(platform::KeepSwitch::kOn);
        play(on, [](platform::HeadlessHost& host) {
            test_support::type_lines_only(host, 1);
            host.press(kEscape, 1000 * kScriptMs);
            host.press_when_idle(kSpace);
            test_support::type_lines_only(host, 1);  // a second record, a second failure
            test_support::leave(host);
        });
        const std::string said = messages();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // Counts the lines said over the whole run, both games included, so one complaint too many
        // breaks it.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.lines) << said;
        EXPECT_EQ(records().size(), c.records * 2);
        // Exists in the symbolic link case alone. It must stay empty: no record may be written
        // through the link.
        if (fs::exists(home_ / "elsewhere")) {
            EXPECT_TRUE(fs::is_empty(home_ / "elsewhere"));
        }
        ::unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(DesktopKeepingTest, WithoutAHomeFolderNothingIsKeptAndOneLineSaysSo) {
    ::unsetenv("HOME");
    // Switching on is asked for outright, but with neither HOME nor the XDG variables set there is
    // no folder to use, so it stays off.
    DesktopKeeping homeless = keeping(platform::KeepSwitch::kOn);
    EXPECT_FALSE(homeless.on());
    // Compares the whole text, so a second line would fail the test.
    EXPECT_EQ(messages(),
              "driftbox: cannot keep: no home folder to keep settings and records in "
              "(HOME is not set)\n");
    std::ostringstream listing;
    // The listing reports failure with 1, while the calls below answer with no file and the
    // default settings.
    EXPECT_EQ(homeless.list_records(listing), 1);
    EXPECT_EQ(homeless.record_file(1), std::nullopt);
    EXPECT_EQ(homeless.starting(), StartingSettings{});
}

TEST_F(DesktopKeepingTest, TwoProgramsEndingGamesAtOnceLoseNeithersRecords) {
    // Switched on once before the threads start, so both find keeping already on.
    ASSERT_TRUE(keeping(platform::KeepSwitch::kOn).on());
    const std::string text = "driftbox-session 1\n";
    // Each thread has its own DesktopKeeping and its own stream, as two programs would. keeping()
    // would not do here: it clears and hands out the one messages_ that both would then share.
    auto keep_many = [&] {
        std::ostringstream quiet;
        DesktopKeeping program({}, quiet);
        for (int i = 0; i < 40; ++i)
            program.keep_record(text + "# " + std::to_string(i) + "\n", {});
    };
    std::thread first(keep_many);
    std::thread second(keep_many);
    first.join();
    second.join();
    // Both threads keep the same 40 texts, so two records given the same name would overwrite one
    // another unseen in the content; just the count of 2 * 40 files shows that none was lost.
    EXPECT_EQ(records().size(), 80u);
}

}  // namespace
}  // namespace driftbox
