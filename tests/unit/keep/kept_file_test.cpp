// The kept files' handling: folders private to the player, writes that are
// whole or not at all and never go through a link, files that cannot be
// used set aside under a free name, nothing deleted.

#include "keep/kept_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace driftbox::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own. The process id and the test's name are both in the
// folder's name, so tests running at the same time in separate processes do not meet.
class KeptFile : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("driftbox_kept_file_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so whatever a broken-off run left under this name
        // goes first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // A file that cannot be opened reads as empty text, so a test that cares about existence has
    // to ask for it separately.
    static std::string text_of(const std::string& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the caller's next line runs.
    static void write(const std::string& file, const std::string& text) {
        std::ofstream(file) << text;
    }

    fs::path dir_;
};

// With the umask at 0 nothing is taken away from the mode asked for, so the 0700 found below must
// come from make_private_folder itself. An empty optional means success; otherwise it holds the
// message for the player.
TEST_F(KeptFile, NewFoldersArePrivateAndNothingElseStandsInForAFolder) {
    const std::string deep = path("a/b/driftbox");
    ::umask(0);  // even then, no folder is made open to others
    EXPECT_EQ(make_private_folder(deep), std::nullopt);
    ::umask(022);
    // The folders made on the way count too, not just the last one. The mask 0777 drops the file
    // type bits that st_mode also carries.
    for (const std::string& made : {path("a"), path("a/b"), deep}) {
        struct stat status {};
        ASSERT_EQ(::stat(made.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u) << made;
    }
    EXPECT_EQ(make_private_folder(deep), std::nullopt) << "a folder that is there will do";

    write(path("plain"), "x");
    // The link leads to a folder that would do by itself, so the refusal can only be about the
    // link.
    fs::create_symlink(dir_ / "a", dir_ / "link");
    EXPECT_EQ(make_private_folder(path("plain")),
              "cannot use " + path("plain") + ": it is not a folder");
    EXPECT_EQ(make_private_folder(path("link")),
              "cannot write in " + path("link") + ": it is a symbolic link");
    EXPECT_EQ(make_private_folder(path("plain/sub")),
              "cannot make the folder " + path("plain/sub") + ": Not a directory");
}

TEST_F(KeptFile, AWriteReplacesTheFileWholeAndNeverFollowsALink) {
    EXPECT_EQ(replace_file(dir_.string(), "settings", "one\n"), std::nullopt);
    // The second write meets an existing file: it must replace the text, neither refusing nor
    // appending.
    EXPECT_EQ(replace_file(dir_.string(), "settings", "two\n"), std::nullopt);
    EXPECT_EQ(text_of(path("settings")), "two\n");

    // A link at the name is replaced by the file; what it pointed to stays.
    write(path("elsewhere"), "not yours\n");
    fs::create_symlink(dir_ / "elsewhere", dir_ / "linked");
    EXPECT_EQ(replace_file(dir_.string(), "linked", "mine\n"), std::nullopt);
    EXPECT_EQ(text_of(path("elsewhere")), "not yours\n");
    // Reading the text alone would not tell, since opening a file follows links; this asks about
    // the name itself.
    EXPECT_FALSE(fs::is_symlink(dir_ / "linked"));
    EXPECT_EQ(text_of(path("linked")), "mine\n");

    // A folder that is a link is not written in at all.
    fs::create_directories(dir_ / "real");
    fs::create_symlink(dir_ / "real", dir_ / "folder_link");
    EXPECT_EQ(replace_file(path("folder_link"), "x", "y"),
              "cannot write in " + path("folder_link") + ": it is a symbolic link");
    EXPECT_TRUE(fs::is_empty(dir_ / "real"));

    // Nothing of a write is left beside the file: no temporary files.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) ++files;
    // The five are settings, elsewhere, linked, real and folder_link.
    EXPECT_EQ(files, 5u);
}

// Unlike replace_file, add_new_file leaves an existing file as it is and reports the name as
// taken, so the caller can try another. The listing at the end shows that the refused write added
// no second record.
TEST_F(KeptFile, ANewFileNeverTakesAName) {
    const AddedFile first = add_new_file(dir_.string(), "r.session", "first\n");
    EXPECT_FALSE(first.taken);
    EXPECT_EQ(first.problem, std::nullopt);
    const AddedFile second = add_new_file(dir_.string(), "r.session", "second\n");
    EXPECT_TRUE(second.taken);
    EXPECT_EQ(text_of(path("r.session")), "first\n");
    EXPECT_EQ(files_in(dir_.string(), ".session").names, std::vector<std::string>{"r.session"});
}

// The first choice, r.session.bad, is occupied by an older file, so the number 2 is added. The old
// file keeps its text and the new one carries over the text of r.session, whose own name is then
// free.
TEST_F(KeptFile, AFileThatCannotBeUsedIsSetAsideUnderAFreeName) {
    write(path("r.session"), "1");
    write(path("r.session.bad"), "older");
    const SetAside aside = set_aside(dir_.string(), "r.session");
    EXPECT_EQ(aside.problem, "");
    EXPECT_EQ(aside.name, "r.session.bad-2");
    EXPECT_EQ(text_of(path("r.session.bad")), "older");
    EXPECT_EQ(text_of(path("r.session.bad-2")), "1");
    EXPECT_FALSE(fs::exists(path("r.session")));
    // A file that is not there cannot be set aside, and that is reported as a problem.
    EXPECT_NE(set_aside(dir_.string(), "gone").problem, "");
}

TEST_F(KeptFile, ReadingSaysWhatIsWrongInOneLine) {
    write(path("small"), "abc");
    write(path("large"), std::string(2000, 'x'));
    fs::create_directories(dir_ / "folder");
    struct Case {
        std::string name;
        bool missing;
        std::string problem;
    };
    // An absent file is flagged as missing with no problem text, so callers can tell a first start
    // from a file that is there but unusable.
    const Case cases[] = {
        {"small", false, ""},
        {"absent", true, ""},
        {"large", false, "cannot read " + path("large") + ": too large (2000 bytes)"},
        {"folder", false, "cannot read " + path("folder") + ": it is not a plain file"},
    };
    for (const Case& c : cases) {
        // The limit is 1000 bytes: the 3 bytes of small pass and the 2000 of large do not.
        const KeptText read = read_kept_file(path(c.name), 1000);
        EXPECT_EQ(read.missing, c.missing) << c.name;
        EXPECT_EQ(read.problem, c.problem) << c.name;
        // Text is present exactly when the file is neither missing nor a problem.
        EXPECT_EQ(read.text.has_value(), c.problem.empty() && !c.missing) << c.name;
    }
    EXPECT_EQ(read_kept_file(path("small"), 1000).text, "abc");
}

TEST_F(KeptFile, AFolderListsItsPlainFilesByNameAndSkipsTheRest) {
    // The b file is made before the a file, so the expected order has to come from sorting. The
    // other two fall out by their ending and by their leading dot.
    for (const char* name : {"b.session", "a.session", "c.txt", ".hidden.session"}) {
        write(path(name), "x");
    }
    fs::create_directories(dir_ / "d.session");
    // The link has the right ending and leads to a listed file, yet is left out, as is the folder
    // d.session.
    fs::create_symlink(dir_ / "a.session", dir_ / "e.session");
    EXPECT_EQ(files_in(dir_.string(), ".session").names,
              (std::vector<std::string>{"a.session", "b.session"}));
    // A folder that does not exist is missing, while a plain file in its place is a problem.
    EXPECT_TRUE(files_in(path("none"), ".session").missing);
    EXPECT_EQ(files_in(path("c.txt"), ".session").problem,
              "cannot read the folder " + path("c.txt") + ": Not a directory");
}

}  // namespace
}  // namespace driftbox::platform
