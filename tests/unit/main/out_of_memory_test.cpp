// A headless replay that runs out of memory says so in one line, naming what
// it was doing, and exits with code 1: it does not abort. This program has an
// operator new of its own, which fails once a test's budget is spent.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include <unistd.h>

#include "hosts/headless/headless_host.h"
#include "machine/keyboard/key_string.h"
#include "main/replay/headless_replay.h"
#include "support/session_runs.h"

namespace {

// Bytes that operator new still hands out; negative: no limit.
long long g_budget = -1;

}  // namespace

void* operator new(std::size_t size) {
    if (g_budget >= 0) {
        if (static_cast<long long>(size) > g_budget) throw std::bad_alloc();
        g_budget -= static_cast<long long>(size);
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace driftbox {
namespace {

// A session of many keys on the title screen, cut short.
std::string long_session() {
    platform::HeadlessHost host;
    host.press_when_idle(ordinary_key(key_codes::kSpace));
    for (int i = 0; i < 20'000; ++i) host.press("x", 2'000'000);
    return test_support::record_run(host).session;
}

TEST(HeadlessReplay, RunningOutOfMemorySaysWhatItWasDoingAndExitsWithOne) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("driftbox_memory_" + std::to_string(::getpid()) + ".session"))
                                 .string();
    std::ofstream(file) << long_session();

    // Too little memory to read the file in.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    g_budget = 64 * 1024;
    const int code = replay_headless(file);
    g_budget = -1;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "driftbox: out of memory while reading the session\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out, "");
    // With memory enough, the same file replays.
    testing::internal::CaptureStdout();
    EXPECT_EQ(replay_headless(file), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("ended the recording ends at"),
              std::string::npos);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace driftbox
