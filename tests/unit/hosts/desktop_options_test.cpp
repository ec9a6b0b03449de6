/*
 * Checks that the help texts for the desktop options and for the keys mention what a player needs,
 * by searching for exact substrings.
 */
#include "hosts/desktop/options/desktop_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace driftbox::platform {
namespace {

TEST(DesktopOptions, UsageNamesEveryOption) {
    const std::string usage = desktop_usage();
    for (const char* option : {"-h, --help", "--version", "--fullscreen", "--window", "--scale N",
                               "--volume P", "--mute"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    EXPECT_NE(usage.find("largest whole scale that fits"), std::string::npos);
}

TEST(DesktopOptions, HelpNamesTheKeysInPlayAndOnTheTitleScreen) {
    const std::string keys = desktop_keys();
    for (const char* key :
         {"cursor up", "cursor down", "Space", "cursor right", "Return", "s, then 0 to 5", "Esc",
          "Ctrl+C", "+ and -", "F1", "F2", "Alt+Enter"}) {
        EXPECT_NE(keys.find(key), std::string::npos) << key;
    }
    const std::size_t title = keys.find("keys on the title screen:");
    // Without this stop, a missing heading would leave title at npos, and the next comparison
    // would pass for any position found.
    ASSERT_NE(title, std::string::npos);
    EXPECT_LT(keys.find("keys in play:"), title);
    // find gives the first match, so F2 must not appear among the keys in play.
    EXPECT_GT(keys.find("F2"), title);
}

}  // namespace
}  // namespace driftbox::platform
