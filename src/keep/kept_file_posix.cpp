/*
 * Does the file handling with POSIX calls. The writing functions open the folder once and work
 * relative to that descriptor, so every step meets the same folder even if its path changes
 * meanwhile. New text goes into a temporary file, is flushed to the disk, and only then gets its
 * real name: by a rename where an old file may be replaced, by a hard link where it may not.
 * System errors are turned into one line of text on the way out.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "keep/kept_file.h"

namespace driftbox::platform {

namespace {

// Opening a link with O_NOFOLLOW fails with ELOOP, whose system text speaks of too many links; the
// plainer wording is given instead.
std::string problem_of(const char* what, const std::string& path, int error) {
    if (error == ELOOP) return std::string(what) + " " + path + ": it is a symbolic link";
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

// A folder opened for writing in, never through a link of its own.
class Folder {
  public:
    // O_NOFOLLOW guards the last part of the path alone; links higher up are followed. A failed
    // open is kept in error_, so callers ask problem() before they use fd().
    explicit Folder(const std::string& path)
        : path_(path), fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
        if (fd_ < 0) error_ = errno;
        // Refused as a link, a link to a folder says it is not one.
        struct stat status {};
        if (error_ == ENOTDIR && ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
            error_ = ELOOP;
        }
    }
    ~Folder() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    int fd() const { return fd_; }
    FileProblem problem() const {
        if (fd_ >= 0) return std::nullopt;
        return problem_of("cannot write in", path_, error_);
    }
    std::string path_of(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
    int fd_;
    int error_ = 0;
};

// One write may take only a part: if 4 of 10 bytes go out, the next call gets the other 6. A call
// interrupted by a signal is repeated, and empty text succeeds without a write.
bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A temporary file in the folder that holds `text` on the disk; its name.
struct Temporary {
    std::string name;
    FileProblem problem;
};

// The process id and the counter keep writers apart, between programs and between threads: the
// first write of notes in process 812 goes to .notes.tmp-812-1. O_EXCL refuses a name already
// there, and the leading dot makes files_in pass over a leftover. On failure the removal has been
// tried here, so callers just return the problem.
Temporary write_temporary(const Folder& folder, const std::string& name, std::string_view text) {
    static std::atomic<unsigned> count{0};
    Temporary temporary;
    temporary.name =
        "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++count);
    const int fd = ::openat(folder.fd(), temporary.name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        temporary.problem = problem_of("cannot write", folder.path_of(name), errno);
        return temporary;
    }
    // Without the fsync a crash after the rename could leave the real name on a file whose text
    // never reached the disk.
    const bool done = write_all(fd, text) && ::fsync(fd) == 0;
    // Kept before close and unlinkat can overwrite the reason the write failed.
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!done || !closed) {
        ::unlinkat(folder.fd(), temporary.name.c_str(), 0);
        temporary.problem = problem_of("cannot write", folder.path_of(name), done ? errno : error);
    }
    return temporary;
}

}  // namespace

FileProblem make_private_folder(const std::string& path) {
    // The search starts at 1 so that a leading slash makes no empty part: /a/b tries /a, then
    // /a/b. The last round finds no slash and takes the whole path.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return problem_of("cannot make the folder", part, errno);
        }
        if (slash == std::string::npos) break;
    }
    struct stat status {};
    // EEXIST above is also the answer for a file or a link, so what stands at the path is looked
    // at here.
    if (::lstat(path.c_str(), &status) != 0) return problem_of("cannot use", path, errno);
    if (S_ISLNK(status.st_mode)) return "cannot write in " + path + ": it is a symbolic link";
    if (!S_ISDIR(status.st_mode)) return "cannot use " + path + ": it is not a folder";
    return std::nullopt;
}

KeptText read_kept_file(const std::string& path, std::size_t largest) {
    KeptText read;
    // O_NONBLOCK keeps the open from hanging on a pipe that has no writer; the check for a plain
    // file then refuses it. A link is followed here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        read.missing = errno == ENOENT;
        if (!read.missing) read.problem = problem_of("cannot read", path, errno);
        return read;
    }
    struct stat status {};
    // Asked of the open descriptor, so the checks and the reading concern the same file even if
    // the name is given to another.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        read.problem = "cannot read " + path + ": it is not a plain file";
    } else if (static_cast<std::size_t>(status.st_size) > largest) {
        read.problem =
            "cannot read " + path + ": too large (" + std::to_string(status.st_size) + " bytes)";
    } else {
        // The size is fixed here: a file that shrinks meanwhile comes up short and is refused, and
        // what is added to one that grows is not read.
        std::string text(static_cast<std::size_t>(status.st_size), '\0');
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got == text.size()) {
            read.text = std::move(text);
        } else {
            read.problem = problem_of("cannot read", path, errno != 0 ? errno : EIO);
        }
    }
    ::close(fd);
    return read;
}

// The answer holds for the moment only; add_new_file and rename_unless_taken learn whether a name
// is free from the link call itself.
bool kept_file_exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

FileProblem replace_file(const std::string& folder_path, const std::string& name,
                         std::string_view text) {
    const Folder folder(folder_path);
    if (folder.problem()) return folder.problem();
    const Temporary temporary = write_temporary(folder, name, text);
    if (temporary.problem) return temporary.problem;
    // Both names are in one folder, and so on one file system, as an atomic rename needs.
    if (::renameat(folder.fd(), temporary.name.c_str(), folder.fd(), name.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(folder.fd(), temporary.name.c_str(), 0);
        return problem_of("cannot write", folder.path_of(name), error);
    }
    // The rename itself reaches the disk with the folder.
    ::fsync(folder.fd());
    return std::nullopt;
}

// The finished file gets NAME as a second name and then loses its temporary one. That removal runs
// whether or not the link was made, so a taken name leaves no temporary behind.
AddedFile add_new_file(const std::string& folder_path, const std::string& name,
                       std::string_view text) {
    AddedFile added;
    const Folder folder(folder_path);
    if ((added.problem = folder.problem())) return added;
    const Temporary temporary = write_temporary(folder, name, text);
    if ((added.problem = temporary.problem)) return added;
    // A link is made only where no name is: two programs never take one.
    if (::linkat(folder.fd(), temporary.name.c_str(), folder.fd(), name.c_str(), 0) != 0) {
        added.taken = errno == EEXIST;
        if (!added.taken) added.problem = problem_of("cannot write", folder.path_of(name), errno);
    }
    ::unlinkat(folder.fd(), temporary.name.c_str(), 0);
    ::fsync(folder.fd());
    return added;
}

// A plain rename would silently replace a file at TO, so the file is linked there first and its
// old name removed after. A stop between the two leaves it under both names, never under none.
AddedFile rename_unless_taken(const std::string& folder_path, const std::string& name,
                              const std::string& to) {
    AddedFile renamed;
    const Folder folder(folder_path);
    if ((renamed.problem = folder.problem())) return renamed;
    if (::linkat(folder.fd(), name.c_str(), folder.fd(), to.c_str(), 0) != 0) {
        renamed.taken = errno == EEXIST;
        if (!renamed.taken) {
            renamed.problem = problem_of("cannot rename", folder.path_of(name), errno);
        }
        return renamed;
    }
    // TO stays in place when the old name cannot be removed, and the problem is reported.
    if (::unlinkat(folder.fd(), name.c_str(), 0) != 0) {
        renamed.problem = problem_of("cannot rename", folder.path_of(name), errno);
    }
    ::fsync(folder.fd());
    return renamed;
}

FolderFiles files_in(const std::string& folder, std::string_view suffix) {
    FolderFiles files;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        files.missing = errno == ENOENT;
        if (!files.missing) files.problem = problem_of("cannot read the folder", folder, errno);
        return files;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // A name must be longer than the suffix, which also keeps the subtraction from wrapping:
        // for .txt, a.txt passes and .txt does not.
        if (name.size() <= suffix.size() || name.front() == '.' ||
            name.substr(name.size() - suffix.size()) != suffix) {
            continue;
        }
        struct stat status {};
        if (::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            files.names.emplace_back(name);
        }
    }
    ::closedir(dir);
    // readdir gives names in no set order.
    std::sort(files.names.begin(), files.names.end());
    return files;
}

}  // namespace driftbox::platform
