/*
 * Looks up paths and opens files with POSIX stat and C stdio, leaving the cause of a failure in
 * errno terms.
 */
#include "session/file/file_access.h"

#include <sys/stat.h>

#include <cerrno>

namespace driftbox::platform {

PathStatus path_status(const std::string& path, bool follow_links) {
    struct stat status {};
    // lstat describes a link itself, which then matches neither test below and becomes kOther.
    const int result =
        follow_links ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
    // Lands here for a forbidden directory as well as an absent file; only the error tells them
    // apart.
    if (result != 0) return {PathKind::kMissing, errno};
    if (S_ISREG(status.st_mode)) return {PathKind::kPlainFile, 0};
    if (S_ISDIR(status.st_mode)) return {PathKind::kDirectory, 0};
    return {PathKind::kOther, 0};
}

std::FILE* open_file(const std::string& path, OpenFor purpose) {
    // "x": never onto a file that is there already, not even through a link.
    const char* mode = purpose == OpenFor::kReading   ? "rb"
                       : purpose == OpenFor::kWriting ? "wb"
                                                      : "wbx";
    return std::fopen(path.c_str(), mode);
}

}  // namespace driftbox::platform
