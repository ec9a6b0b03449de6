/*
 * Looks up paths and opens files through the wide-character C runtime calls, after turning the
 * UTF-8 path into UTF-16. Both functions take an empty conversion, whether from an empty path or
 * from malformed UTF-8, as ENOENT and make no file call for it.
 */
#include "session/file/file_access.h"
#include "session/file/windows_text.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

namespace driftbox::platform {

PathStatus path_status(const std::string& path, bool) {
    const std::wstring name = wide_text(path);
    struct _stat64 status {};
    if (name.empty()) return {PathKind::kMissing, ENOENT};
    if (_wstat64(name.c_str(), &status) != 0) return {PathKind::kMissing, errno};
    if ((status.st_mode & _S_IFMT) == _S_IFREG) return {PathKind::kPlainFile, 0};
    if ((status.st_mode & _S_IFMT) == _S_IFDIR) return {PathKind::kDirectory, 0};
    return {PathKind::kOther, 0};
}

std::FILE* open_file(const std::string& path, OpenFor purpose) {
    const std::wstring name = wide_text(path);
    if (name.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    if (purpose == OpenFor::kReading) return _wfopen(name.c_str(), L"rb");
    if (purpose == OpenFor::kWriting) return _wfopen(name.c_str(), L"wb");
    // The C library of MinGW's builds knows no "x" in a mode.
    const int fd =
        _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    // _fdopen takes over the descriptor only when it succeeds, so after a failure it must be
    // closed here or it would leak.
    if (file == nullptr) _close(fd);
    return file;
}

}  // namespace driftbox::platform
