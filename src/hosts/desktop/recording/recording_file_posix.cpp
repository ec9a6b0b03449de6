#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "hosts/desktop/recording/recording_file.h"

namespace driftbox::platform {

struct RecordingFile::System {
    int fd = -1;
    bool owned = false;        // opened here, so closed and maybe removed here
    bool created = false;      // made by this recording
    bool empty_first = false;  // --force: the old contents go at the first write
    bool written = false;
    bool can_cut = false;  // a plain file whose length is the recording's
    off_t start = 0;       // where the recording began in it
    std::string path;

    ~System() {
        if (!owned || fd < 0) return;
        ::close(fd);
        if (created && !written) ::unlink(path.c_str());
    }
};

namespace {

// A reader that leaves a pipe, or a file past the size limit (ulimit -f),
// would end the program by a signal; without them the write fails and says
// why, as a full disk's does.
void take_failed_writes_as_errors() {
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
}

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
    throw std::runtime_error("cannot record to " + path + ": " + why);
}

}  // namespace

RecordingFile::RecordingFile(std::string name, std::unique_ptr<System> system)
    : name_(std::move(name)), system_(std::move(system)) {}

RecordingFile::~RecordingFile() = default;

std::unique_ptr<RecordingFile> RecordingFile::open(const std::string& path, bool overwrite) {
    take_failed_writes_as_errors();
    auto system = std::make_unique<System>();
    system->path = path;
    struct stat before {};
    const bool existed = ::lstat(path.c_str(), &before) == 0;
    // O_EXCL: never onto a file that is there already, not even through a
    // link. O_NONBLOCK: a pipe nobody reads refuses at once instead of
    // holding the program until someone does. No O_TRUNC before the lock:
    // a second recorder must not empty the first one's file.
    int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC;
    if (!overwrite) flags |= O_EXCL;
    system->fd = ::open(path.c_str(), flags, 0666);
    if (system->fd < 0) {
        const int error = errno;
        if (error == EEXIST)
            refuse(path, std::string(std::strerror(error)) + " (--force writes over it)");
        if (error == ENXIO) refuse(path, "no program is reading from that pipe");
        refuse(path, std::strerror(error));
    }
    system->owned = true;
    system->created = !existed;
    if (::flock(system->fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        system->created = false;
        refuse(path, "another program is recording to it (the file is locked)");
    }
    struct stat status {};
    system->can_cut = ::fstat(system->fd, &status) == 0 && S_ISREG(status.st_mode);
    system->empty_first = system->can_cut && status.st_size > 0;
    return std::unique_ptr<RecordingFile>(new RecordingFile(path, std::move(system)));
}

std::unique_ptr<RecordingFile> RecordingFile::standard_output() {
    take_failed_writes_as_errors();
    auto system = std::make_unique<System>();
    system->fd = STDOUT_FILENO;
    // A plain file the shell opened for this program alone (>, not >>) can
    // be cut back as one the program opened itself.
    struct stat status {};
    const int status_flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    system->start = ::lseek(STDOUT_FILENO, 0, SEEK_CUR);
    system->can_cut = ::fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode) &&
                      status_flags != -1 && (status_flags & O_APPEND) == 0 && system->start >= 0;
    return std::unique_ptr<RecordingFile>(new RecordingFile("standard output", std::move(system)));
}

RecordingFile::Written RecordingFile::write_some(std::string_view bytes) {
    Written written;
    System& system = *system_;
    if (system.empty_first) {
        system.empty_first = false;
        if (::ftruncate(system.fd, 0) != 0) {
            written.error = std::strerror(errno);
            return written;
        }
    }
    system.written = true;
    while (written.bytes < bytes.size()) {
        // Standard output is not this program's to make non-blocking (a
        // terminal shares it with the shell), so each write first asks
        // whether it would block: a pipe that says yes has room for a line.
        pollfd ready{system.fd, POLLOUT, 0};
        if (::poll(&ready, 1, 0) == 0) return written;
        const ssize_t done =
            ::write(system.fd, bytes.data() + written.bytes, bytes.size() - written.bytes);
        if (done > 0) {
            written.bytes += static_cast<std::size_t>(done);
        } else if (done < 0 && errno == EINTR) {
            continue;
        } else if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return written;
        } else {
            written.error = done == 0 ? "nothing written" : std::strerror(errno);
            return written;
        }
    }
    return written;
}

void RecordingFile::wait_writable(int milliseconds) {
    pollfd ready{system_->fd, POLLOUT, 0};
    ::poll(&ready, 1, milliseconds);
}

bool RecordingFile::cut_to(std::uint64_t length) {
    const System& system = *system_;
    if (!system.can_cut) return false;
    return ::ftruncate(system.fd, system.start + static_cast<off_t>(length)) == 0;
}

}  // namespace driftbox::platform
