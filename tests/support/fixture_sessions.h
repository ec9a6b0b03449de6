#pragma once

// The session corpus (tests/sessions/), as older releases wrote it.

#include <fstream>
#include <sstream>
#include <string>

namespace driftbox::test_support {

inline std::string fixture_session(const std::string& name) {
    std::ifstream file(std::string(DRIFTBOX_SOURCE_DIR) + "/tests/sessions/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace driftbox::test_support
