/*
 * Reads, writes, renames and lists kept files through the Win32 wide-character calls, turning
 * failures into one-line messages that name the path. Both writers go the same way: check the
 * folder, put the whole text in a dot-named temporary beside the target, flush it, then rename it
 * into place, so that the target's name never stands for half a text. They differ in whether the
 * rename may replace a file. A missing file and a taken name are reported apart from problems.
 */
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "keep/kept_file.h"
#include "session/file/windows_text.h"

namespace driftbox::platform {

namespace {

// Takes the error code as an argument instead of asking for it here, because cleanup such as
// CloseHandle or DeleteFileW may have changed the thread's last error by then.
std::string problem_of(const char* what, const std::string& path, DWORD error) {
    return std::string(what) + " " + path + ": " + system_error_text(error);
}

bool missing_error(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool taken_error(DWORD error) {
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

// A folder to write in: there, a folder, and no link of its own.
FileProblem folder_problem(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wide_text(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return problem_of("cannot write in", path, GetLastError());
    }
    // Comes before the folder test: the attributes are the link's own, and a link to a folder
    // carries both flags, so it would pass as a folder.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return "cannot write in " + path + ": it is a symbolic link";
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return "cannot write in " + path + ": it is not a folder";
    }
    return std::nullopt;
}

bool write_all(HANDLE file, std::string_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        // WriteFile counts in 32 bits, so one request is capped at 1 GiB; a size of 4 GiB cast
        // straight to DWORD would become 0.
        const auto asked = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
        if (!WriteFile(file, text.data(), asked, &written, nullptr) || written == 0) return false;
        text.remove_prefix(written);
    }
    return true;
}

// A temporary file in the folder that holds `text` on the disk; its path.
struct Temporary {
    std::string path;
    FileProblem problem;
};

Temporary write_temporary(const std::string& folder, const std::string& name,
                          std::string_view text) {
    // Shared by all threads; together with the process id it keeps writers running at once apart.
    // For "settings", the first write of process 4711 goes to ".settings.tmp-4711-1".
    static std::atomic<unsigned> count{0};
    Temporary temporary;
    temporary.path = folder + "/." + name + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" +
                     std::to_string(++count);
    const std::wstring path = wide_text(temporary.path);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        temporary.problem = problem_of("cannot write", folder + "/" + name, GetLastError());
        return temporary;
    }
    // FlushFileBuffers: the text is on the disk before any name points at it.
    const bool done = write_all(file, text) && FlushFileBuffers(file);
    // Read before CloseHandle and DeleteFileW, either of which may overwrite it.
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!done) {
        // Only after the close: the handle shares nothing, so deleting while it is open would
        // fail.
        DeleteFileW(path.c_str());
        temporary.problem = problem_of("cannot write", folder + "/" + name, error);
    }
    return temporary;
}

// Renames FROM to TO in one step; with `replace` over whatever TO is (a link
// itself, not what it points at), else only where nothing is.
DWORD move(const std::string& from, const std::string& to, bool replace) {
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy,
    // which would not be one step. Write-through holds the call until the move is on the disk.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    return MoveFileExW(wide_text(from).c_str(), wide_text(to).c_str(), flags) ? 0 : GetLastError();
}

}  // namespace

// The folders a player's own place holds are the player's alone already.
FileProblem make_private_folder(const std::string& path) {
    // Past a drive ("C:/") or a share's name ("//server/share/").
    std::size_t from = path.size() > 1 && path[1] == ':' ? 3 : 1;
    // For "//server/share/x" the two finds stop at 8 and 14, so `from` is 15 and the first folder
    // made is the one below the share.
    if (path.rfind("//", 0) == 0) from = path.find('/', path.find('/', 2) + 1) + 1;
    // Goes from the top down, since CreateDirectoryW makes only the last part of a path: "C:/a/b"
    // gives "C:/a", then the whole path once no slash is left.
    for (std::size_t slash = path.find('/', from);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!CreateDirectoryW(wide_text(part).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS) {
            return problem_of("cannot make the folder", part, GetLastError());
        }
        if (slash == std::string::npos) break;
    }
    // ERROR_ALREADY_EXISTS also comes back for a plain file or a link, so the final path is looked
    // at once more.
    const DWORD attributes = GetFileAttributesW(wide_text(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return problem_of("cannot use", path, GetLastError());
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return "cannot write in " + path + ": it is a symbolic link";
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return "cannot use " + path + ": it is not a folder";
    }
    return std::nullopt;
}

KeptText read_kept_file(const std::string& path, std::size_t largest) {
    KeptText read;
    const std::wstring name = wide_text(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        read.missing = missing_error(GetLastError());
        if (!read.missing) read.problem = problem_of("cannot read", path, GetLastError());
        return read;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        read.problem = "cannot read " + path + ": it is not a plain file";
        return read;
    }
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Asked again because the file can vanish between the look at its attributes and the open.
        read.missing = missing_error(GetLastError());
        if (!read.missing) read.problem = problem_of("cannot read", path, GetLastError());
        return read;
    }
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        read.problem = "cannot read " + path + ": it is not a plain file";
    } else if (static_cast<std::uint64_t>(size.QuadPart) > largest) {
        read.problem =
            "cannot read " + path + ": too large (" + std::to_string(size.QuadPart) + " bytes)";
    } else {
        std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
        std::size_t got = 0;
        // ReadFile may give less than asked, so it is repeated until the size found above is
        // reached. An empty file skips the loop and yields an empty text.
        while (got < text.size()) {
            DWORD n = 0;
            if (!ReadFile(file, text.data() + got, static_cast<DWORD>(text.size() - got), &n,
                          nullptr) ||
                n == 0) {
                break;
            }
            got += n;
        }
        // A file that shrank meanwhile comes up short, and its partial text is dropped rather than
        // returned.
        if (got == text.size()) {
            read.text = std::move(text);
        } else {
            read.problem = problem_of("cannot read", path, GetLastError());
        }
    }
    CloseHandle(file);
    return read;
}

bool kept_file_exists(const std::string& path) {
    return GetFileAttributesW(wide_text(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

FileProblem replace_file(const std::string& folder, const std::string& name,
                         std::string_view text) {
    if (FileProblem problem = folder_problem(folder)) return problem;
    const Temporary temporary = write_temporary(folder, name, text);
    if (temporary.problem) return temporary.problem;
    if (const DWORD error = move(temporary.path, folder + "/" + name, true)) {
        DeleteFileW(wide_text(temporary.path).c_str());
        return problem_of("cannot write", folder + "/" + name, error);
    }
    return std::nullopt;
}

AddedFile add_new_file(const std::string& folder, const std::string& name, std::string_view text) {
    AddedFile added;
    if ((added.problem = folder_problem(folder))) return added;
    const Temporary temporary = write_temporary(folder, name, text);
    if ((added.problem = temporary.problem)) return added;
    // A rename that replaces nothing: two programs never take one name.
    if (const DWORD error = move(temporary.path, folder + "/" + name, false)) {
        // A taken name is an answer of its own, with no problem set, so a caller can tell it from
        // a failed write. The temporary is deleted in both cases.
        added.taken = taken_error(error);
        if (!added.taken) added.problem = problem_of("cannot write", folder + "/" + name, error);
        DeleteFileW(wide_text(temporary.path).c_str());
    }
    return added;
}

AddedFile rename_unless_taken(const std::string& folder, const std::string& name,
                              const std::string& to) {
    AddedFile renamed;
    if ((renamed.problem = folder_problem(folder))) return renamed;
    if (const DWORD error = move(folder + "/" + name, folder + "/" + to, false)) {
        renamed.taken = taken_error(error);
        if (!renamed.taken) {
            renamed.problem = problem_of("cannot rename", folder + "/" + name, error);
        }
    }
    return renamed;
}

FolderFiles files_in(const std::string& folder, std::string_view suffix) {
    FolderFiles files;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(wide_text(folder + "/*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        files.missing = missing_error(error);
        if (!files.missing && error != ERROR_NO_MORE_FILES) {
            files.problem = problem_of("cannot read the folder", folder, error);
        }
        return files;
    }
    do {
        // This drops the "." and ".." entries too. `continue` in a do-while jumps to the
        // FindNextFileW test, so the search still moves on.
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
            0) {
            continue;
        }
        const std::string name = utf8_text(found.cFileName);
        // The dot test passes over temporaries still being written. The size test refuses a name
        // that is nothing but the suffix, and keeps the subtraction after it from wrapping below
        // zero.
        if (name.size() <= suffix.size() || name.front() == '.' ||
            std::string_view(name).substr(name.size() - suffix.size()) != suffix) {
            continue;
        }
        files.names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(files.names.begin(), files.names.end());
    return files;
}

}  // namespace driftbox::platform
