/*
 * Reads a whole session file into memory and writes one out line by line. Reading reports failure
 * in `problem` and fills `text` only when the whole file was read. The sink throws if it cannot
 * open its file, but a later write failure only stops the recording.
 */
#include "session/session_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "session/file_access.h"
#include "session/session_reader.h"

namespace driftbox::platform {

namespace {

std::string system_problem(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

}  // namespace

SessionFileText read_session_file(const std::string& path) {
    SessionFileText read;
    // Looked at before opening, so a directory or other special file gets a message of its own.
    const PathStatus status = path_status(path, true);
    if (status.kind == PathKind::kMissing) {
        read.problem = system_problem("cannot read", path, status.error);
        return read;
    }
    if (status.kind != PathKind::kPlainFile) {
        read.problem =
            "cannot read " + path + ": " +
            (status.kind == PathKind::kDirectory ? "it is a directory" : "not a plain file");
        return read;
    }
    std::FILE* file = open_file(path, OpenFor::kReading);
    if (file == nullptr) {
        read.problem = system_problem("cannot read", path, errno);
        return read;
    }
    std::string text;
    char block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        text.append(block, got);
        // Checked after each block, so the text held is at most one block, 65536 bytes, over the
        // limit.
        if (text.size() > kLargestSessionFile) {
            std::fclose(file);
            read.problem = path + ": too large to be a DRIFTBOX session";
            return read;
        }
    }
    // fread() returns 0 both at the end and on an error; ferror() tells them apart. `errno` is
    // saved first because fclose() may change it.
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        read.problem = system_problem("cannot read", path, error);
        return read;
    }
    read.text = std::move(text);
    return read;
}

FileLineSink::FileLineSink(const std::string& path, bool overwrite) : path_(path) {
    // Unless told to overwrite, the sink asks for a new file, so an existing one fails with EEXIST
    // and earns the hint below.
    file_ = open_file(path, overwrite ? OpenFor::kWriting : OpenFor::kNewFile);
    if (file_ == nullptr) {
        const int error = errno;
        std::string problem = system_problem("cannot record to", path, error);
        if (error == EEXIST) problem += " (--force writes over it)";
        throw std::runtime_error(problem);
    }
}

FileLineSink::~FileLineSink() {
    if (file_ != nullptr) std::fclose(file_);
}

void FileLineSink::write_line(std::string_view line) {
    if (file_ == nullptr) return;
    // Flushed after each line, so lines already written do not wait in the program's buffer if it
    // stops abruptly.
    const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                         std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
    if (!written) {
        problem_ = system_problem("the recording stopped: cannot write", path_, errno);
        std::fclose(file_);
        // Null marks the sink as stopped: later lines are dropped quietly and the destructor does
        // not close the file again.
        file_ = nullptr;
        // The game goes on; the player hears of it once, when it happens.
        std::fprintf(stderr, "driftbox: warning: %s\n", problem_.c_str());
    }
}

}  // namespace driftbox::platform
