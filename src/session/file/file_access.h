#pragma once

#include <cstdio>
#include <string>

namespace driftbox::platform {

// The system's calls for a session's file, by a path in UTF-8 on every system
// (Windows' own calls for 8-bit paths take only the letters of its code page).

enum class PathKind { kMissing, kPlainFile, kDirectory, kOther };

struct PathStatus {
    PathKind kind = PathKind::kMissing;
    int error = 0;  // errno, when kMissing
};

// What is at `path`; a symbolic link counts as itself unless `follow_links`.
PathStatus path_status(const std::string& path, bool follow_links);

enum class OpenFor { kReading, kWriting, kNewFile };

// Opens the file in binary mode, so that a file's bytes are the same on every
// system. kWriting empties a file that is there; kNewFile refuses one (EEXIST),
// even through a link. nullptr with errno set when it cannot be opened.
std::FILE* open_file(const std::string& path, OpenFor purpose);

}  // namespace driftbox::platform
