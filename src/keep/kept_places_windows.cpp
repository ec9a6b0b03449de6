#include <windows.h>
// after windows.h, whose types they use
#include <knownfolders.h>
#include <shlobj.h>

#include "keep/kept_places.h"
#include "session/file/windows_text.h"

namespace driftbox::platform {

namespace {

// A known folder's path in UTF-8, with forward slashes as the rest of the
// program writes paths; empty where the system has none.
std::string known_folder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string result;
    if (SHGetKnownFolderPath(id, 0, nullptr, &path) == S_OK && path != nullptr) {
        result = utf8_text(path);
    }
    CoTaskMemFree(path);
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    return result;
}

}  // namespace

// Windows' places for them: the settings and records roam with the player
// (%APPDATA%), the cache of checked results stays on this computer
// (%LOCALAPPDATA%).
KeptPlaces kept_places() {
    KeptPlaces places;
    const std::string roaming = known_folder(FOLDERID_RoamingAppData);
    const std::string local = known_folder(FOLDERID_LocalAppData);
    if (roaming.empty() || local.empty()) {
        places.problem = "no folder for programs' data to keep settings and records in";
        return places;
    }
    places.settings = roaming + "/driftbox";
    places.records = roaming + "/driftbox/records";
    places.checked = local + "/driftbox";
    return places;
}

}  // namespace driftbox::platform
