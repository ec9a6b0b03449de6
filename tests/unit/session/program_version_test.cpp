// A session from a later release than the running program is the one that
// gets a note; releases compare by their numbers, not as text.

#include <gtest/gtest.h>

#include "session/program_version.h"

namespace driftbox::platform {
namespace {

struct VersionCase {
    const char* version;
    const char* than;
    bool later;
};

TEST(ProgramVersion, ALaterReleaseIsTheOneWithTheGreaterNumbersFromTheLeft) {
    const VersionCase cases[] = {
        {"1.1.0", "1.0.0", true},  {"1.0.0", "1.1.0", false},  {"1.0.0", "1.0.0", false},
        {"1.10.0", "1.9.0", true}, {"2.0.0", "1.99.99", true}, {"1.0.1", "1.0", true},
        {"1.1", "1.1.0", false},   {"1.1.0", "1.1", false},    {"0.9.9", "1.0.0", false},
        {"10.0.0", "9.0.0", true},
    };
    for (const VersionCase& c : cases) {
        EXPECT_EQ(is_later_version(c.version, c.than), c.later) << c.version << " vs " << c.than;
    }
}

TEST(ProgramVersion, WordsThatAreNotDottedNumbersAreNeverLater) {
    const VersionCase cases[] = {
        {"test", "1.0.0", false},   {"1.0.0", "test", false},   {"", "1.0.0", false},
        {"1..0", "1.0.0", false},   {"2.0.", "1.0.0", false},   {"2.0-rc1", "1.0.0", false},
        {"v2.0.0", "1.0.0", false}, {" 2.0.0", "1.0.0", false}, {"9999999999.0", "1.0", false},
    };
    for (const VersionCase& c : cases) {
        EXPECT_EQ(is_later_version(c.version, c.than), c.later) << c.version << " vs " << c.than;
    }
}

}  // namespace
}  // namespace driftbox::platform
