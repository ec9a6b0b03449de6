#include <windows.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "hosts/desktop/recording/recording_file.h"
#include "session/file/windows_text.h"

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
    system->path = wide_text(path);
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
            refuse(path, system_error_text(error) + " (--force writes over it)");
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
            refuse(path, "another program is recording to it (the file is in use)");
        refuse(path, system_error_text(error));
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
            written.error = system_error_text(GetLastError());
            return written;
        }
    }
    system.written = true;
    while (written.bytes < bytes.size()) {
        DWORD done = 0;
        const auto asked = static_cast<DWORD>(bytes.size() - written.bytes);
        if (!WriteFile(system.handle, bytes.data() + written.bytes, asked, &done, nullptr)) {
            written.error = system_error_text(GetLastError());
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
