#pragma once

// Sessions kept in the source tree (tests/session/fixtures/), as written by
// the program as it once was.

#include <fstream>
#include <sstream>
#include <string>

namespace driftbox::test_support {

inline std::string fixture_session(const std::string& name) {
    std::ifstream file(std::string(DRIFTBOX_SOURCE_DIR) + "/tests/session/fixtures/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace driftbox::test_support
