#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "session/session_record.h"

namespace driftbox::platform {

// A session file read whole; `problem` is one line saying what is wrong
// ("line 12: keys out of order"), empty when `record` holds the session.
struct ReadSession {
    std::optional<SessionRecord> record;
    std::string problem;
};

ReadSession read_session(std::string_view text);

}  // namespace driftbox::platform
