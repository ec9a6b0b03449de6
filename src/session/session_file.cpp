#include "session/session_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "session/session_reader.h"

namespace driftbox::platform {

namespace {

std::string system_problem(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

SessionFileText read_session_text(std::FILE* file, const std::string& path) {
    SessionFileText read;
    std::string text;
    char block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        text.append(block, got);
        if (text.size() > kLargestSessionFile) {
            read.problem = path + ": too large to be a DRIFTBOX session";
            return read;
        }
    }
    if (std::ferror(file) != 0) {
        read.problem = system_problem("cannot read", path, errno);
        return read;
    }
    read.text = std::move(text);
    return read;
}

}  // namespace

SessionFileText read_session_file(const std::string& path) {
    if (path == kStandardStream) return read_session_text(stdin, "standard input");
    SessionFileText read;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        read.problem = system_problem("cannot read", path, errno);
        return read;
    }
    if (!S_ISREG(status.st_mode)) {
        read.problem = "cannot read " + path + ": " +
                       (S_ISDIR(status.st_mode) ? "it is a directory" : "not a plain file");
        return read;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        read.problem = system_problem("cannot read", path, errno);
        return read;
    }
    read = read_session_text(file, path);
    std::fclose(file);
    return read;
}

FileLineSink::FileLineSink(const std::string& path, bool overwrite) : path_(path) {
    if (path == kStandardStream) {
        path_ = "standard output";
        file_ = stdout;
        return;
    }
    // "x": never onto a file that is there already, not even through a link.
    file_ = std::fopen(path.c_str(), overwrite ? "w" : "wx");
    if (file_ == nullptr) {
        const int error = errno;
        std::string problem = system_problem("cannot record to", path, error);
        if (error == EEXIST) problem += " (--force writes over it)";
        throw std::runtime_error(problem);
    }
}

FileLineSink::~FileLineSink() {
    if (file_ != nullptr && file_ != stdout) std::fclose(file_);
}

void FileLineSink::write_line(std::string_view line) {
    if (file_ == nullptr) return;
    const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                         std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
    if (!written) {
        problem_ = system_problem("the recording stopped: cannot write", path_, errno);
        if (file_ != stdout) std::fclose(file_);
        file_ = nullptr;
        // The game goes on; the player hears of it once, when it happens.
        std::fprintf(stderr, "driftbox: warning: %s\n", problem_.c_str());
    }
}

}  // namespace driftbox::platform
