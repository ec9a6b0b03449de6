#include <windows.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "hosts/desktop/recording/recording_file.h"

namespace driftbox::platform {

struct RecordingFile::System {
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool owned = false;        // opened here, so closed and maybe removed here
    bool created = false;      // made by this recording
    bool empty_first = false;  // --force: the old contents go at the first write
    bool written = false;
    bool can_cut = false;  // a file on a disk, whose length is the recording's
    LONGLONG start = 0;    // where the recording began in it
    std::wstring path;

    ~System() {
        if (!owned || handle == INVALID_HANDLE_VALUE) return;
        CloseHandle(handle);
        if (created && !written) DeleteFileW(path.c_str());
    }
};

namespace {

// Empty for text that is not UTF-8.
std::wstring wide(const std::string& text) {
    const int size = static_cast<int>(text.size());
    const int count =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (count <= 0) return {};
    std::wstring result(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, result.data(), count);
    return result;
}

// The system's error in the words the POSIX build uses for it, where there
// are such words; the system's own otherwise.
std::string error_text(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return std::strerror(ENOENT);
        case ERROR_ACCESS_DENIED:
            return std::strerror(EACCES);
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return std::strerror(EEXIST);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::strerror(ENOSPC);
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
            return std::strerror(EPIPE);
        default:
            break;
    }
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, text, sizeof text, nullptr);
    std::string said(text, length);
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == '.'))
        said.pop_back();
    return said.empty() ? "error " + std::to_string(error) : said;
}

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
    throw std::runtime_error("cannot record to " + path + ": " + why);
}

bool on_a_disk(HANDLE handle) {
    return GetFileType(handle) == FILE_TYPE_DISK;
}

}  // namespace

RecordingFile::RecordingFile(std::string name, std::unique_ptr<System> system)
    : name_(std::move(name)), system_(std::move(system)) {}

RecordingFile::~RecordingFile() = default;

std::unique_ptr<RecordingFile> RecordingFile::open(const std::string& path, bool overwrite) {
    auto system = std::make_unique<System>();
    system->path = wide(path);
    if (system->path.empty()) refuse(path, std::strerror(ENOENT));
    const bool existed = GetFileAttributesW(system->path.c_str()) != INVALID_FILE_ATTRIBUTES;
    // CREATE_NEW: never onto a file that is there already. No truncation at
    // the open: a second recorder must not empty the first one's file. Others
    // may read it while it is written; no one else may write it, which stands
    // for the POSIX build's lock.
    system->handle =
        CreateFileW(system->path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                    nullptr, overwrite ? OPEN_ALWAYS : CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (system->handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
            refuse(path, error_text(error) + " (--force writes over it)");
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
            refuse(path, "another program is recording to it (the file is in use)");
        refuse(path, error_text(error));
    }
    system->owned = true;
    system->created = !existed;
    system->can_cut = on_a_disk(system->handle);
    LARGE_INTEGER size{};
    system->empty_first =
        system->can_cut && GetFileSizeEx(system->handle, &size) && size.QuadPart > 0;
    return std::unique_ptr<RecordingFile>(new RecordingFile(path, std::move(system)));
}

std::unique_ptr<RecordingFile> RecordingFile::standard_output() {
    auto system = std::make_unique<System>();
    system->handle = GetStdHandle(STD_OUTPUT_HANDLE);
    LARGE_INTEGER here{};
    const LARGE_INTEGER none{};
    system->can_cut = system->handle != nullptr && system->handle != INVALID_HANDLE_VALUE &&
                      on_a_disk(system->handle) &&
                      SetFilePointerEx(system->handle, none, &here, FILE_CURRENT);
    system->start = here.QuadPart;
    return std::unique_ptr<RecordingFile>(new RecordingFile("standard output", std::move(system)));
}

// Windows has no writes that give way for a pipe: to a pipe a write waits
// until its reader makes room, as it does for a file on a disk.
RecordingFile::Written RecordingFile::write_some(std::string_view bytes) {
    Written written;
    System& system = *system_;
    if (system.handle == nullptr || system.handle == INVALID_HANDLE_VALUE) {
        written.error = std::strerror(EBADF);
        return written;
    }
    if (system.empty_first) {
        system.empty_first = false;
        const LARGE_INTEGER none{};
        if (!SetFilePointerEx(system.handle, none, nullptr, FILE_BEGIN) ||
            !SetEndOfFile(system.handle)) {
            written.error = error_text(GetLastError());
            return written;
        }
    }
    system.written = true;
    while (written.bytes < bytes.size()) {
        DWORD done = 0;
        const auto asked = static_cast<DWORD>(bytes.size() - written.bytes);
        if (!WriteFile(system.handle, bytes.data() + written.bytes, asked, &done, nullptr)) {
            written.error = error_text(GetLastError());
            return written;
        }
        if (done == 0) {
            written.error = "nothing written";
            return written;
        }
        written.bytes += done;
    }
    return written;
}

void RecordingFile::wait_writable(int) {}

bool RecordingFile::cut_to(std::uint64_t length) {
    const System& system = *system_;
    if (!system.can_cut) return false;
    LARGE_INTEGER end{};
    end.QuadPart = system.start + static_cast<LONGLONG>(length);
    return SetFilePointerEx(system.handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(system.handle);
}

}  // namespace driftbox::platform
