#pragma once

#include <string>

// For the Windows pieces (*_windows.cpp) alone: the system speaks UTF-16 and
// numbers its errors; the program speaks UTF-8 and POSIX's words.
namespace driftbox::platform {

// The system's UTF-16 for UTF-8 text; empty for text that is not UTF-8.
std::wstring wide_text(const std::string& text);
// UTF-8 for the system's UTF-16 text (null-terminated).
std::string utf8_text(const wchar_t* text);
// A system error (GetLastError) in the words the POSIX build uses for it
// where there are such words, the system's own otherwise.
std::string system_error_text(unsigned long error);

}  // namespace driftbox::platform
