#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace driftbox::platform {

// The file handling of what the program keeps, each step one call. Every
// problem comes back as one line naming the file ("cannot write FILE: No
// space left on device"); nothing is ever deleted.
using FileProblem = std::optional<std::string>;

// Makes the folder and any missing folder above it, each new one private to
// the player. A symbolic link or a file in the folder's place is refused.
FileProblem make_private_folder(const std::string& path);

struct KeptText {
    std::optional<std::string> text;
    bool missing = false;  // there is no such file, which is no problem
    std::string problem;
};
// A file's whole text. One that is not a plain file, or is larger than
// `largest`, is refused.
KeptText read_kept_file(const std::string& path, std::size_t largest);

// Whether anything by that name is there (a link counts, and is not followed).
bool kept_file_exists(const std::string& path);

// Writes NAME in FOLDER atomically: the text goes into a temporary file
// beside it, which reaches the disk before it is renamed over NAME, so a
// reader sees the old text or the new, never a part. A symbolic link at
// NAME, or as FOLDER, is never followed.
FileProblem replace_file(const std::string& folder, const std::string& name, std::string_view text);

// As replace_file, for a file that must be new: `taken` when NAME is there
// already (it is left as it was and nothing is written).
struct AddedFile {
    bool taken = false;
    FileProblem problem;
};
AddedFile add_new_file(const std::string& folder, const std::string& name, std::string_view text);

// Renames NAME in FOLDER to TO, unless something is there by that name.
AddedFile rename_unless_taken(const std::string& folder, const std::string& name,
                              const std::string& to);

// Renames a file that cannot be used out of the way, to the first free name of
// NAME.bad, NAME.bad-2, ...; the name it got, or one line saying why not.
struct SetAside {
    std::string name;
    std::string problem;
};
SetAside set_aside(const std::string& folder, const std::string& name);

// The names of the plain files in FOLDER that end with SUFFIX, sorted.
struct FolderFiles {
    std::vector<std::string> names;
    bool missing = false;  // no such folder
    std::string problem;
};
FolderFiles files_in(const std::string& folder, std::string_view suffix);

}  // namespace driftbox::platform
