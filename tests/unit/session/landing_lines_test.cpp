// --landings: a line for every landing of a replay, its moment, score and
// screen as the recording's land lines have them, from the landing asked for.

#include "main/replay/landing_lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "session/replay/session_player.h"
#include "session/session_reader.h"
#include "session/session_text.h"
#include "state/program.h"
#include "support/session_runs.h"
#include "support/session_scripts.h"

namespace driftbox {
namespace {

// Landing lines as the recording's checks say they should read.
std::vector<std::string> expected_lines(const platform::SessionRecord& record, std::size_t from) {
    std::vector<std::string> lines;
    for (std::size_t i = from == 0 ? 0 : from - 1; i < record.landings.size(); ++i) {
        const platform::SessionCheck& check = record.landings[i];
        lines.push_back("landing " + std::to_string(i + 1) + " " + std::to_string(check.at) +
                        " score=" + std::to_string(check.score) +
                        " screen=" + platform::hex_text(check.screen_digest, 16));
    }
    return lines;
}

std::vector<std::string> replayed_lines(const platform::SessionRecord& record, std::size_t from) {
    platform::HeadlessHost host;
    platform::Machine machine(host, {.retrace_visible = record.retrace_visible});
    Program program(machine);
    std::ostringstream out;
    LandingLines lines(machine, out, from);
    program.observer = &lines;
    platform::SessionPlayer player(record, machine);
    const ReplayOutcome outcome = run_replay(program, player);
    EXPECT_TRUE(outcome.program_ended);
    std::vector<std::string> result;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) result.push_back(line);
    return result;
}

TEST(LandingLines, EveryLandingFromTheOneAskedForAsItsCheckWasRecorded) {
    platform::HeadlessHost host;
    // Lines scored: the score changes from landing to landing.
    test_support::type_lines(host, 6);
    const test_support::RunRecord run = test_support::record_run(host);
    ASSERT_TRUE(run.program_ended);
    const platform::ReadSession read = platform::read_session(run.session);
    ASSERT_TRUE(read.record) << read.problem;
    ASSERT_GT(read.record->landings.size(), 10u);
    ASSERT_GT(read.record->landings.back().score, 0);
    for (std::size_t from :
         {std::size_t{0}, std::size_t{1}, std::size_t{7}, read.record->landings.size()}) {
        SCOPED_TRACE("from " + std::to_string(from));
        EXPECT_EQ(replayed_lines(*read.record, from), expected_lines(*read.record, from));
    }
}

}  // namespace
}  // namespace driftbox
