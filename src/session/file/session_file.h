#pragma once

#include <optional>
#include <string>

namespace driftbox::platform {

// The name "-" stands for standard input (reading) or output (recording).
inline constexpr const char* kStandardStream = "-";

// A session file's whole text, or one line saying why it cannot be read
// ("cannot read FILE: No such file or directory").
struct SessionFileText {
    std::optional<std::string> text;
    std::string problem;
};
SessionFileText read_session_file(const std::string& path);

}  // namespace driftbox::platform
