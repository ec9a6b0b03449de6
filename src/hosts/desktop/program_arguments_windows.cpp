/*
 * Builds the argument list from the system's command line, falling back on argv when that cannot
 * be split.
 */
#include "hosts/desktop/program_arguments.h"
#include "session/file/windows_text.h"

#include <windows.h>
// after windows.h, whose types it uses
#include <shellapi.h>

namespace driftbox::platform {

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // With argc 0 nothing is skipped, so the range stays valid.
    if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(utf8_text(wide[i]));
    // The array and its strings are one block, freed together once the copies are made.
    LocalFree(wide);
    return arguments;
}

}  // namespace driftbox::platform
