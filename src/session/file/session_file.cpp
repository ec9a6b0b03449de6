/*
 * Loads a whole session into memory, from standard input or from a plain file, and hands back
 * either its text or a one-line problem. A named path is checked before it is opened, so that a
 * directory or device gets its own message; both sources then share one bounded read loop.
 */
#include "session/file/session_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "session/file/file_access.h"
#include "session/session_record.h"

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
        // Tested after each block, so the text passes the limit by at most one block, even when
        // the stream never ends.
        if (text.size() > kLargestSessionFile) {
            read.problem = path + ": too large to be a DRIFTBOX session";
            return read;
        }
    }
    // fread gives 0 both at the end and on an error, and only ferror tells them apart.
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
    // Follows links, so a link to a plain file reads like the file.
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
    read = read_session_text(file, path);
    std::fclose(file);
    return read;
}

}  // namespace driftbox::platform
