#pragma once

#include <string_view>

namespace driftbox::platform {

// Whether a program version ("1.2.0") is a later release than another. Only
// versions of dotted numbers compare; any other word ("test", "1.0-rc") is
// later than nothing and nothing is later than it.
bool is_later_version(std::string_view version, std::string_view than);

}  // namespace driftbox::platform
