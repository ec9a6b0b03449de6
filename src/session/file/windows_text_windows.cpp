/*
 * Converts between UTF-8 and UTF-16 and puts system errors into words. Each conversion calls the
 * system twice, first to measure and then to fill a string of that size, and gives an empty string
 * when measuring fails.
 */
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "session/file/windows_text.h"

namespace driftbox::platform {

std::wstring wide_text(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // With MB_ERR_INVALID_CHARS malformed UTF-8 gives 0 instead of replacement characters. As the
    // size is explicit, no terminator is counted.
    const int count =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (count <= 0) return {};
    std::wstring result(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, result.data(), count);
    return result;
}

std::string utf8_text(const wchar_t* text) {
    const int count = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The length of -1 makes the count include the terminator: "abc" counts 4 and needs a string
    // of 3, and a count of 1 is empty text.
    if (count <= 1) return {};
    std::string result(static_cast<std::size_t>(count - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), count, nullptr, nullptr);
    return result;
}

std::string system_error_text(unsigned long error) {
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
    // length is 0 when the system has no message, which leads to the "error N" form below.
    std::string said(text, length);
    // System messages usually end in a full stop and a line break, which would spoil a one-line
    // message.
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == '.')) {
        said.pop_back();
    }
    return said.empty() ? "error " + std::to_string(error) : said;
}

}  // namespace driftbox::platform
