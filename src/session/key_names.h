#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "machine/keyboard/key_string.h"

namespace driftbox::platform {

// A key as one word of a session file: "space", "up", "f1", "s", "+";
// "char-1f" or "ext-85" for a key without a name of its own; "bytes-..." for
// anything else a host might hand over.
std::string key_name(const KeyString& key);
// The key a word names, or nothing for a word that names no key.
std::optional<KeyString> key_from_name(std::string_view name);

}  // namespace driftbox::platform
