// The kept files' text: the settings file's lines, records' names and the
// cache of checked records, each read back as written and bad lines left out.

#include <gtest/gtest.h>

#include <string>

#include "keep/checked_records.h"
#include "keep/record_stamp.h"
#include "keep/settings_file.h"

namespace driftbox::platform {
namespace {

TEST(SettingsFile, ReadsNamesAndValuesAndSaysWhichLinesAreNotSettings) {
    const SettingLines read = read_setting_lines(
        "# a comment\n\n  size   12  \r\nkeys up down right space return\nlonely\n"
        "volume \x01\n" +
        std::string(300, 'x') + "\nrogue off");
    ASSERT_EQ(read.settings.size(), 3u);
    EXPECT_EQ(read.settings[0].name, "size");
    EXPECT_EQ(read.settings[0].value, "12");
    EXPECT_EQ(read.settings[0].line, 3u);
    EXPECT_EQ(read.settings[1].value, "up down right space return");
    EXPECT_EQ(read.settings[2].name, "rogue");
    EXPECT_EQ(read.problems,
              (std::vector<std::string>{"line 5: 'lonely' has no value", "line 6: not text",
                                        "line 7: too long for a setting"}));
    // The third field is the line number, 0 here because these settings did not come from a file.
    const std::string written = settings_file_text({{"size", "12", 0}, {"rogue", "off", 0}});
    const SettingLines again = read_setting_lines(written);
    EXPECT_TRUE(again.problems.empty());
    ASSERT_EQ(again.settings.size(), 2u);
    EXPECT_EQ(again.settings[1].value, "off");
}

TEST(RecordNames, ANameCarriesTheDateAndSortsByIt) {
    const Stamp when{2025, 1, 12, 14, 3, 22};
    const std::string name = record_file_name(when, 4711, 3);
    EXPECT_EQ(name, "20250112-140322-4711-3.session");
    EXPECT_EQ(stamp_of_record(name), when);
    EXPECT_EQ(stamp_text(when), "2025-01-12 14:03");
    // Plain text order settles this at the year, 2024 before 2025, so the larger 99999 further on
    // has no say.
    EXPECT_LT(record_file_name({2024, 12, 31, 23, 59, 59}, 99999, 1), name);
    // In turn: no date at all, a month 20251312 cannot have, a letter among the digits, and an
    // underscore where the hyphen belongs.
    for (const char* other : {"mine.session", "20251312-140322-1-1.session",
                              "2025011x-140322-1-1.session", "20250112_140322-1-1.session"}) {
        EXPECT_FALSE(stamp_of_record(other).has_value()) << other;
    }
}

TEST(CheckedRecords, TheCacheReadsBackForItsOwnVersionOnly) {
    CheckedRecords checked;
    // One record that passed and one that failed, so the round trip covers the numbers as well as
    // a message with spaces and quotes in it.
    checked[record_digest("a")] = {true, "", 12, false, 340, 34, 95'000'000'000};
    checked[record_digest("b")] = {false, "line 40: unknown key 'banana'", 14, true, 0, 0, 0};
    const std::string text = checked_records_text(checked, "1.0.0");
    EXPECT_EQ(read_checked_records(text, "1.0.0"), checked);
    EXPECT_TRUE(read_checked_records(text, "1.0.1").empty()) << "another version replays anew";

    // Digests differ with every byte; bad lines and a cut-off last line are left out.
    EXPECT_NE(record_digest("a"), record_digest("a\n"));
    EXPECT_EQ(record_digest("a").size(), 32u);
    const std::string d(32, 'f');
    // The heading and version are right, so each line must fail by itself: a size that is no
    // number, a digest of 31 characters, an unknown verdict, and a line that is complete but for
    // its line end. The last could be half a number, so it does not count.
    const std::string bad = "driftbox-checked 1\nprogram 1.0.0\n" + d +
                            " replays size=x rogue=on score=1 lines=0 length=5\n" + d.substr(1) +
                            " replays size=9 rogue=on score=1 lines=0 length=5\n" + d + " maybe\n" +
                            d + " replays size=9 rogue=on score=1 lines=0 length=5";
    EXPECT_TRUE(read_checked_records(bad, "1.0.0").empty());
}

}  // namespace
}  // namespace driftbox::platform
