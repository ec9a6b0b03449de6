#include <cstdlib>

#include "keep/kept_places.h"

namespace driftbox::platform {

namespace {

// An XDG variable counts only when it holds an absolute path; otherwise the
// conventional place under the home folder stands in for it.
std::string base(const char* variable, const std::string& home, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return value;
    return home.empty() ? std::string() : home + "/" + fallback;
}

}  // namespace

KeptPlaces kept_places() {
    KeptPlaces places;
    const char* home_value = std::getenv("HOME");
    const std::string home = home_value != nullptr && home_value[0] == '/' ? home_value : "";
    const std::string config = base("XDG_CONFIG_HOME", home, ".config");
    const std::string data = base("XDG_DATA_HOME", home, ".local/share");
    const std::string cache = base("XDG_CACHE_HOME", home, ".cache");
    if (config.empty() || data.empty() || cache.empty()) {
        places.problem = "no home folder to keep settings and records in (HOME is not set)";
        return places;
    }
    places.settings = config + "/driftbox";
    places.records = data + "/driftbox/records";
    places.checked = cache + "/driftbox";
    return places;
}

}  // namespace driftbox::platform
