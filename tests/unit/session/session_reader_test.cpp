// Reading a session file: every key has one spelling, a good file gives its
// header, keys, jumps, checks and end, and a bad one gives one line saying
// what is wrong and where.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "machine/keyboard/key_string.h"
#include "session/file/session_file.h"
#include "session/key_names.h"
#include "session/session_reader.h"
#include "session/session_text.h"

namespace driftbox::platform {
namespace {

// Bytes 1 to 255 as ordinary keys, 0 to 255 as extended ones and a string of three bytes, which is
// neither, make 512 keys, so the hex forms for nameless keys are tried as well as the words.
TEST(SessionKeyNames, EveryKeyHasOneSpellingThatReadsBackAsIt) {
    std::vector<KeyString> keys;
    for (int byte = 1; byte < 256; ++byte) keys.push_back(ordinary_key(static_cast<char>(byte)));
    for (int byte = 0; byte < 256; ++byte) keys.push_back(extended_key(static_cast<char>(byte)));
    keys.push_back(std::string("\x01\x02\x03", 3));
    for (const KeyString& key : keys) {
        const std::string name = key_name(key);
        // A name must stand as one word of a session line, where spaces part the words and # opens
        // a comment line. Only the key # may have one in its name, at position 0; after the word
        // key and a moment it cannot open a line.
        EXPECT_EQ(name.find_first_of(" \t\r\n#"), name == "#" ? 0 : std::string::npos) << name;
        EXPECT_EQ(key_from_name(name), key) << name;
    }
}

TEST(SessionKeyNames, NamesAPlayerCanRead) {
    struct Case {
        KeyString key;
        const char* name;
    };
    using namespace key_codes;
    // Keys with no word of their own are spelled by their bytes in hex: 31 is 1f, the extended T
    // is 54, and the two bytes of ab are 61 and 62.
    const Case cases[] = {
        {ordinary_key(kSpace), "space"},
        {ordinary_key(kReturn), "return"},
        {ordinary_key(kEscape), "escape"},
        {ordinary_key(kCtrlC), "ctrl-c"},
        {"s", "s"},
        {"+", "+"},
        {"5", "5"},
        {extended_key(kUp), "up"},
        {extended_key(kRight), "right"},
        {extended_key(kF1), "f1"},
        {extended_key(kF12), "f12"},
        {ordinary_key(31), "char-1f"},
        {extended_key('T'), "ext-54"},
        {std::string("ab"), "bytes-6162"},
    };
    for (const Case& c : cases) EXPECT_EQ(key_name(c.key), c.name);
    // char-1b is escape, ext-48 is up and bytes-20 is the space, so accepting them would give one
    // key two spellings. Of the others, ext-4 is a digit short, zz is not hex, and SPACE and Up
    // show that case counts.
    for (const char* word : {"SPACE", "Up", "banana", "char-1b", "char-zz", "ext-4", "ext-48",
                             "bytes-", "bytes-20", "char-", ""}) {
        EXPECT_FALSE(key_from_name(word).has_value()) << word;
    }
}

constexpr const char* kHeader =
    "driftbox-session 1\n"
    "program 1.0.0\n"
    "clock 43512.118734912\n"
    "start 50\n"
    "retrace visible\n";

TEST(SessionReader, ReadsEveryKindOfLine) {
    // The text holds forms the reader must let pass: a comment, an empty line, a line ending in
    // \r\n, two keys at the same moment and look, and a key at 9000000000 right after the jump
    // that left from there.
    const std::string text = std::string(kHeader) +
                             "# a comment, and an empty line\n"
                             "\n"
                             "key 2481305331 space\r\n"
                             "key 7012345678+1 up\n"
                             "key 7012345678+1 down dropped\n"
                             "jump 9000000000 9400000000\n"
                             "key 9000000000 s\n"
                             "land 12345678901 score=-20 random=3fa2c1 "
                             "tones=12/8d9a0b1c2d3e4f50 screen=0123456789abcdef\n"
                             "end 30000000000 exit score=10 best=40 random=00000a "
                             "tones=13/0000000000000001 screen=ffffffffffffffff\n";
    const ReadSession read = read_session(text);
    ASSERT_TRUE(read.record) << read.problem;
    const SessionRecord& record = *read.record;
    EXPECT_EQ(record.program_version, "1.0.0");
    EXPECT_EQ(record.clock_at_start, 43512'118734912LL);
    EXPECT_EQ(record.start, 50);
    EXPECT_TRUE(record.retrace_visible);
    // Keys and jumps share one list in file order: four keys and one jump here, with the jump at
    // index 3.
    ASSERT_EQ(record.arrivals.size(), 5u);
    EXPECT_EQ(record.arrivals[0].key, " ");
    EXPECT_EQ(record.arrivals[1].at, (Checkpoint{7012345678, 1}));
    EXPECT_EQ(record.arrivals[1].key, extended_key(key_codes::kUp));
    EXPECT_TRUE(record.arrivals[2].dropped);
    EXPECT_EQ(record.arrivals[3].kind, SessionArrival::Kind::kJump);
    EXPECT_EQ(record.arrivals[3].to, 9400000000);
    EXPECT_EQ(record.arrivals[4].key, "s");  // at the jump's own look
    ASSERT_EQ(record.landings.size(), 1u);
    const SessionCheck& landing = record.landings[0];
    EXPECT_EQ(landing.at, 12345678901);
    EXPECT_EQ(landing.score, -20);
    // Generator states and digests are read as hex, but the count before the slash is decimal:
    // tones=12/... means 12 tones.
    EXPECT_EQ(landing.random_state, 0x3fa2c1u);
    EXPECT_EQ(landing.tones, 12u);
    EXPECT_EQ(landing.tone_digest, 0x8d9a0b1c2d3e4f50u);
    EXPECT_EQ(landing.screen_digest, 0x0123456789abcdefu);
    EXPECT_EQ(record.end, SessionEnd::kExit);
    EXPECT_EQ(record.end_at, 30000000000);
    EXPECT_EQ(record.best_score, 40);
    EXPECT_EQ(record.final_check.score, 10);
    // Written back the way the recorder writes, it reads the same.
    EXPECT_EQ(read_session(session_text(record)).record, read.record);
}

// Older writers wrote an origin just before midnight plus the start as it
// was; that is the same moment after midnight.
TEST(SessionReader, AClockPastMidnightIsTheMomentAfterIt) {
    struct Case {
        const char* clock;
        Nanoseconds read;
    };
    // A day has 86400 seconds, and a clock at or past that has one day taken off: 99999.5 becomes
    // 13599.5, and 86400.000813124 becomes 813124 ns. One nanosecond before midnight stays as it
    // is.
    for (const Case c : {Case{"86399.999999999", 86399'999999999LL}, Case{"86400", 0},
                         Case{"86400.000813124", 813124}, Case{"99999.5", 13599'500000000LL}}) {
        const ReadSession read = read_session(std::string("driftbox-session 1\nprogram 1\nclock ") +
                                              c.clock + "\nstart 0\nretrace visible\n");
        ASSERT_TRUE(read.record) << read.problem;
        EXPECT_EQ(read.record->clock_at_start, c.read) << c.clock;
    }
}

// With no end line the end is the latest moment the file vouches for. After a jump that is where
// the jump lands, 900, not 600 where it began; with a header alone it is the start, 50.
TEST(SessionReader, ASessionWithoutAnEndLineEndsAtItsLastMoment) {
    const ReadSession cut = read_session(std::string(kHeader) + "key 500 a\njump 600 900\n");
    ASSERT_TRUE(cut.record) << cut.problem;
    EXPECT_EQ(cut.record->end, SessionEnd::kCutShort);
    EXPECT_EQ(cut.record->end_at, 900);
    const ReadSession header_only = read_session(kHeader);
    ASSERT_TRUE(header_only.record) << header_only.problem;
    EXPECT_EQ(header_only.record->end_at, 50);
}

TEST(SessionReader, ABadFileGetsOneLineSayingWhatAndWhere) {
    struct Case {
        std::string text;
        const char* said;
    };
    const std::string h = kHeader;  // lines 1 to 4
    // Order goes by moment and then by look, so 100+1 may not follow 100+2. At one moment a jump
    // may come before a key but not after it, and a key may not fall inside a jump. The shorter
    // row of nines fits in 64 bits and fails only as past a week, while the longer one does not
    // fit and is no moment at all. A last line without its newline counts as cut off, even when
    // its words would read well.
    const std::vector<Case> cases = {
        {"", "empty: not a DRIFTBOX session"},
        {"hello\n", "not a DRIFTBOX session (it begins 'hello')"},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "not a DRIFTBOX session (it begins '?PNG')"},
        {"driftbox-session 3\nprogram 9\n",
         "a session of format version 3; this driftbox reads versions 1 to 2"},
        {"driftbox-session 0\nprogram 9\n", "a session of format version 0"},
        {"driftbox-session 1\nprogram 1.0.0\n",
         "line 2: the file ends before its header does (clock is missing)"},
        {"driftbox-session 1\nclock 5.0\n",
         "line 2: expected the header's program line, not 'clock'"},
        {h + "key 100 spa", "line 6: cut off in the middle (the file is truncated)"},
        {"driftbox-session 1", "line 1: cut off in the middle"},
        {h + "key 200 a\nkey 100 b\n", "line 7: keys and jumps out of order"},
        {h + "key 100+2 a\nkey 100+1 b\n", "line 7: keys and jumps out of order"},
        {h + "key 100 a\njump 100 200\n", "line 7: keys and jumps out of order"},
        {h + "jump 100 1000\nkey 500 a\n", "line 7: a moment before the last jump's end"},
        {h + "key 100 banana\n", "line 6: unknown key 'banana'"},
        {h + "key 100\n", "line 6: a key line is: key MOMENT KEY [dropped]"},
        {h + "key 100 a lost\n", "line 6: expected 'dropped', not 'lost'"},
        {h + "key 999999999999999999 a\n",
         "line 6: the moment 999999999999999999 lies past a week of play"},
        {h + "key 99999999999999999999999 a\n",
         "line 6: '99999999999999999999999' is not a moment"},
        {h + "key -5 a\n", "line 6: '-5' is not a moment"},
        {h + "key 12x a\n", "line 6: '12x' is not a moment"},
        {h + "key 12+x a\n", "line 6: '12+x' is not a moment and look"},
        {h + "key +546384565 space\n", "line 6: '+546384565' is not a moment"},
        {h + "key 12+4000000000 a\n",
         "line 6: look 4000000000 at one moment is more than a run makes"},
        {h + "jump 100 50\n", "line 6: a jump goes forward in time"},
        {h + "land 100 score=x random=0 tones=0/0 screen=0\n", "line 6: 'x' is not a score"},
        {h + "land 100 score=0 random=1000000 tones=0/0 screen=0\n",
         "line 6: '1000000' is not a generator state"},
        {h + "land 100 score=0 random=0 tones=0 screen=0\n",
         "line 6: '0' is not a tone count and digest"},
        {h + "land 100 score=0 random=0 tones=0/0\n",
         "line 6: a land line is: land MOMENT score=N random=STATE"},
        {h + "land 200 score=0 random=0 tones=0/0 screen=0\nland 100 score=0 random=0 tones=0/0 "
             "screen=0\n",
         "line 7: landings out of order"},
        {h + "key 500 a\nend 100 closed\n", "line 7: the end comes before the lines above it"},
        {h + "end 100 closed\nkey 500 a\n", "line 7: a line after the end line"},
        {h + "end 100 vanished\n", "line 6: a session ends by exit or closed, not 'vanished'"},
        {h + "end 100 exit\n", "line 6: an end line is: end MOMENT exit score=N best=N random"},
        {h + "frobnicate 1\n", "line 6: unknown line 'frobnicate'"},
        {h + "key 100 a\x01\n", "line 6: not text"},
        {h + "# " + std::string(600, 'x') + "\n", "line 6: too long for a session line"},
        {"driftbox-session 1\nprogram 1\nclock 100000.0\n",
         "line 3: '100000.0' is not seconds since midnight"},
        {"driftbox-session 1\nprogram 1\nclock noon\n",
         "line 3: 'noon' is not seconds since midnight"},
        {"driftbox-session 1\nprogram 1\nclock 5.1234567890\n",
         "line 3: '5.1234567890' is not seconds"},
        {"driftbox-session 1\nprogram 1\nclock 5\nstart 0\nretrace maybe\n",
         "line 5: retrace is visible or hidden, not 'maybe'"},
        {"driftbox-session 1\nprogram 1\nclock 5\nretrace visible\n",
         "line 4: expected the header's start line, not 'retrace'"},
        {h + "key 20 a\n", "line 6: a moment before the session's start"},
        {h + "land 20 score=0 random=0 tones=0/0 screen=0\n",
         "line 6: a moment before the session's start"},
        {h + std::string(kLargestSessionFile, '\n'), "too large to be a DRIFTBOX session"},
    };
    for (const Case& c : cases) {
        const ReadSession read = read_session(c.text);
        EXPECT_FALSE(read.record.has_value()) << c.said;
        // Only as much of the message as the case gives is compared, so a case may leave off the
        // tail. A message shorter than that still fails.
        EXPECT_EQ(read.problem.substr(0, std::string(c.said).size()), c.said);
        // The message quotes words from the file, so a newline in it could come from the text
        // itself.
        EXPECT_EQ(read.problem.find('\n'), std::string::npos) << read.problem;
    }
}

// Version 2 adds what the program started with to the header; a start that
// is the game's own is written as version 1, as before.
TEST(SessionReader, AVersionTwoHeaderGivesTheStartingSettings) {
    // Version 2 puts size, rogue, keys and best after retrace, in that order. The five key words
    // fill control_keys from index 0, so char-1f lands at index 3.
    const std::string v2 =
        "driftbox-session 2\nprogram 1.0.0\nclock 5\nstart 50\nretrace hidden\n"
        "size 9\nrogue off\nkeys f5 down right char-1f return\nbest 340\n";
    const ReadSession read = read_session(v2 + "key 100 f5\n");
    ASSERT_TRUE(read.record) << read.problem;
    const SessionStart& start = read.record->starting;
    EXPECT_EQ(start.object_size, 9);
    EXPECT_FALSE(start.rogue_pieces);
    EXPECT_EQ(start.control_keys[0], extended_key('?'));
    EXPECT_EQ(start.control_keys[3], ordinary_key(31));
    EXPECT_EQ(start.best_score, 340);
    EXPECT_EQ(read_session(session_text(*read.record)).record, read.record);

    // With default settings the same record is written as version 1, without a size line. The last
    // check shows that nothing is lost: a version 1 header reads back as a default SessionStart.
    SessionRecord own = *read.record;
    own.starting = SessionStart{};
    const std::string written = session_text(own);
    EXPECT_EQ(written.substr(0, 19), "driftbox-session 1\n");
    EXPECT_EQ(written.find("\nsize "), std::string::npos);
    EXPECT_EQ(read_session(written).record, own);

    const std::string h = "driftbox-session 2\nprogram 1\nclock 5\nstart 0\nretrace visible\n";
    const std::string bad_start =
        ": the start is size 8 to 20, rogue on or off, five keys and a best score, not ";
    // A line in the wrong place is reported by the name expected there, a wrong value by the
    // shared text with the name and the word at fault. 7 and 21 lie just outside 8 to 20. The last
    // case gives size to a version 1 file, whose header is over by then, so it is an unknown line.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {h, "line 5: the file ends before its header does (size is missing)"},
        {h + "size 7\n", "line 6" + bad_start + "'size' '7'"},
        {h + "size 21\n", "line 6" + bad_start + "'size' '21'"},
        {h + "size x\n", "line 6" + bad_start + "'size' 'x'"},
        {h + "rogue 2\n", "line 6: expected the header's size line, not 'rogue'"},
        {h + "size 8\nrogue yes\n", "line 7" + bad_start + "'rogue' 'yes'"},
        {h + "size 8\nrogue on\nkeys up down\n", "line 8" + bad_start + "'keys' 'down'"},
        {h + "size 8\nrogue on\nkeys\n", "line 8: keys takes one word"},
        {h + "size\n", "line 6: size takes one word"},
        {h + "size 8\nrogue on\nkeys up down right space banana\n",
         "line 8" + bad_start + "'keys' 'banana'"},
        {h + "size 8\nrogue on\nkeys up down right space return\nbest -10\n",
         "line 9" + bad_start + "'best' '-10'"},
        {h + "size 8\nrogue on\nkeys up down right space return\nbest 1 2\n",
         "line 9: best takes one word"},
        {"driftbox-session 1\nprogram 1\nclock 5\nstart 0\nretrace visible\nsize 8\n",
         "line 6: unknown line 'size'"},
    };
    // Whole messages are compared here, not their beginnings, so the rows must spell them out to
    // the end.
    for (const auto& [text, said] : bad) {
        const ReadSession refused = read_session(text);
        EXPECT_FALSE(refused.record.has_value()) << said;
        EXPECT_EQ(refused.problem, said);
    }
}

TEST(SessionFile, AMissingOrOddFileSaysWhyItCannotBeRead) {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("driftbox_session_file_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string missing = (dir / "missing.session").string();
    EXPECT_EQ(read_session_file(missing).problem,
              "cannot read " + missing + ": No such file or directory");
    EXPECT_EQ(read_session_file(dir.string()).problem,
              "cannot read " + dir.string() + ": it is a directory");

    // The checks above are EXPECT, which do not leave the test when they fail, so the directory is
    // removed in either case.
    std::filesystem::remove_all(dir);
}

// Up to 24 characters stay whole and nothing is added; 500 are cut to the first 24 plus three
// dots, 27 in all.
TEST(SessionText, AProgramVersionInAMessageIsCutShortWhenLong) {
    EXPECT_EQ(version_text("1.0.0"), "1.0.0");
    EXPECT_EQ(version_text(std::string(24, 'v')), std::string(24, 'v'));
    EXPECT_EQ(version_text(std::string(500, 'v')), std::string(24, 'v') + "...");
}

}  // namespace
}  // namespace driftbox::platform
