// The recording's file: opened without waiting and locked against a second
// recorder, every line in it at once, and a write that fails or a file that
// would grow too large for a replay cut back to its last whole line, so that
// what was recorded still replays.

#include "hosts/desktop/recording/recording_sink.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/desktop/recording/recording_file.h"
#include "hosts/headless/headless_host.h"
#include "machine/keyboard/key_string.h"
#include "machine/machine.h"
#include "main/replay/recorded_session.h"
#include "session/file/session_file.h"
#include "session/session_reader.h"
#include "session/session_writer.h"
#include "state/program.h"
#include "support/session_runs.h"

namespace driftbox::platform {
namespace {

class RecordingFileTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("driftbox_recording_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const char* name) const { return (dir_ / name).string(); }
    static std::string text_of(const std::string& file) {
        return read_session_file(file).text.value_or("(unreadable)");
    }
    static std::string refusal(const std::string& file, bool overwrite) {
        try {
            RecordingFile::open(file, overwrite);
        } catch (const std::runtime_error& refused) {
            return refused.what();
        }
        return "(opened)";
    }

    std::filesystem::path dir_;
};

// The lines of a session header and then keys, as a writer would hand them.
std::vector<std::string> session_lines(std::size_t keys) {
    std::vector<std::string> lines = {"driftbox-session 1", "program 1.0.0", "clock 43512.5",
                                      "start 0", "retrace visible"};
    for (std::size_t i = 0; i < keys; ++i)
        lines.push_back("key " + std::to_string(1000 + i) + " x");
    return lines;
}

TEST_F(RecordingFileTest, OpensAFileAsTheRecordingNeedsIt) {
    const std::string played = path("played.session");
    {
        RecordingSink sink(RecordingFile::open(played, false));
        sink.write_line("driftbox-session 1");
        // Each line is in the file at once, and the file reads while it is
        // being recorded to.
        EXPECT_EQ(text_of(played), "driftbox-session 1\n");
        // A second recorder is refused, and empties nothing.
        EXPECT_EQ(refusal(played, true), "cannot record to " + played +
                                             ": another program is recording to it (the file "
                                             "is locked)");
        EXPECT_EQ(text_of(played), "driftbox-session 1\n");
    }
    EXPECT_EQ(refusal(played, false),
              "cannot record to " + played + ": File exists (--force writes over it)");
    {
        // --force keeps the old file until the recording writes its first line.
        RecordingSink sink(RecordingFile::open(played, true));
        EXPECT_EQ(text_of(played), "driftbox-session 1\n");
        sink.write_line("x");
        EXPECT_EQ(text_of(played), "x\n");
    }

    // A file made for a recording that wrote nothing does not stay behind.
    const std::string unused = path("unused.session");
    RecordingFile::open(unused, false);
    EXPECT_FALSE(std::filesystem::exists(unused));

    // A pipe that nobody reads is refused at once instead of holding the program.
    const std::string fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(refusal(fifo, true),
              "cannot record to " + fifo + ": no program is reading from that pipe");
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
}

// A recording that stops past a limit: what it says, and where the file ends.
struct Limit {
    const char* name;
    std::size_t largest;  // the sink's own limit
    rlim_t size_limit;    // the process's file size limit (ulimit -f)
    const char* said;     // what the problem says after the file's name
};

// Records into a fresh process, where a file size limit stays its own; exits
// 0 when the sink said what it should, once.
[[noreturn]] void record_in_a_child(const Limit& limit, const std::string& file) {
    const rlimit size{limit.size_limit, limit.size_limit};
    if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(10);
    int stops = 0;
    std::string told;
    RecordingSink sink(RecordingFile::open(file, false), limit.largest);
    sink.on_stop = [&](const std::string& problem) {
        ++stops;
        told = problem;
    };
    for (const std::string& line : session_lines(5000)) sink.write_line(line);
    sink.finish(0);
    const std::string said = "the recording stopped: " + std::string(limit.said);
    ::_exit(stops == 1 && told == sink.problem() && told == said ? 0 : 11);
}

TEST_F(RecordingFileTest, ALimitReachedKeepsTheFileUpToItsLastWholeLine) {
    const std::string file = path("cut.session");
    const std::string limit_said = "cannot write " + file + ": File too large";
    const std::string largest_said =
        file + " reached 20011 bytes, the largest session a replay reads";
    const Limit limits[] = {
        // Past the size limit the system writes part of a line, then sends
        // SIGXFSZ, which would end the program.
        {"file size limit", kLargestSessionFile, 10007, limit_said.c_str()},
        {"largest session", 20011, RLIM_INFINITY, largest_said.c_str()},
    };
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.name);
        std::filesystem::remove(file);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) record_in_a_child(limit, file);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the sink did not say why, once";
        const std::string text = text_of(file);
        const std::size_t bound = std::min<std::size_t>(limit.largest, limit.size_limit);
        EXPECT_LE(text.size(), bound);
        EXPECT_GT(text.size(), bound - 30);
        const ReadSession read = read_session(text);
        ASSERT_TRUE(read.record) << read.problem;
        EXPECT_EQ(read.record->end, SessionEnd::kCutShort);
    }
}

TEST_F(RecordingFileTest, APipeThatFillsOrLosesItsReaderStopsTheRecordingWithoutWaiting) {
    const std::string fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string told;
    {
        RecordingSink sink(RecordingFile::open(fifo, true));
        sink.on_stop = [&](const std::string& problem) { told = problem; };
        // A reader that takes nothing: the pipe fills, lines wait in memory
        // and the game is never held up; past a bound the recording stops.
        const auto before = std::chrono::steady_clock::now();
        for (const std::string& line : session_lines(400'000)) sink.write_line(line);
        sink.finish(50);
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(20));
        EXPECT_EQ(told, "the recording stopped: the program reading " + fifo + " does not keep up");
    }
    {
        // Lines that waited go out at the end, once the reader reads.
        RecordingSink sink(RecordingFile::open(fifo, true));
        char drain[65536];
        while (::read(reader, drain, sizeof drain) > 0) {
        }
        for (const std::string& line : session_lines(5000)) sink.write_line(line);
        std::string got;
        for (int i = 0; i < 1000 && got.size() < 60'000; ++i) {
            sink.finish(1);
            const ssize_t n = ::read(reader, drain, sizeof drain);
            if (n > 0) got.append(drain, static_cast<std::size_t>(n));
        }
        sink.finish(1000);
        EXPECT_EQ(sink.problem(), "");
        // The reader leaves: SIGPIPE would end the program; the write fails.
        ::close(reader);
        sink.write_line("key 9999 x");
        EXPECT_EQ(sink.problem(), "the recording stopped: cannot write " + fifo + ": Broken pipe");
    }
}

TEST_F(RecordingFileTest, ARecordingPastFourMebibytesIsWrittenWholeAndReplays) {
    // A key held down on the title screen, the fastest a session file grows;
    // the program ends when the keys run out, a session cut short.
    HeadlessHost host;
    host.press_when_idle(ordinary_key(key_codes::kSpace));
    for (int i = 0; i < 240'000; ++i) host.press("x", 300'000);
    const std::string file = path("held.session");
    RecordingSink sink(RecordingFile::open(file, false));
    Machine machine(host, {});
    Program program(machine);
    {
        SessionWriter writer(sink, "test", machine);
        EXPECT_THROW(run_recorded(program, writer), ScriptExhausted);
    }
    sink.finish(0);
    EXPECT_EQ(sink.problem(), "");
    const SessionFileText read = read_session_file(file);
    ASSERT_TRUE(read.text) << read.problem;
    EXPECT_GT(read.text->size(), 4u * 1024 * 1024);
    const test_support::ReplayRecord replay = test_support::replay_run(*read.text);
    EXPECT_EQ(replay.problem, "");
    EXPECT_EQ(replay.run.random_state, machine.random().state());
    EXPECT_TRUE(test_support::same_tones(replay.run.tones, host.tones()));
}

TEST_F(RecordingFileTest, AFullDiskStopsTheRecordingNotTheGame) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    RecordingSink full(RecordingFile::open("/dev/full", true));
    full.write_line("driftbox-session 1");
    full.write_line("program 1.0.0");
    EXPECT_EQ(full.problem(),
              "the recording stopped: cannot write /dev/full: No space left on device");
}

}  // namespace
}  // namespace driftbox::platform
