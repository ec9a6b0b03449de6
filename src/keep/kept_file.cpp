/*
 * Moves a file to the first free numbered name beside it, letting each rename itself find out
 * whether the name is taken, and gives up after 1000 names.
 */
#include "keep/kept_file.h"

namespace driftbox::platform {

SetAside set_aside(const std::string& folder_path, const std::string& name) {
    SetAside aside;
    for (int n = 1; n <= 1000; ++n) {
        // Appended a piece at a time, clear of GCC 12's false -Wrestrict.
        std::string to = name + ".bad";
        if (n > 1) {
            to += '-';
            to += std::to_string(n);
        }
        const AddedFile renamed = rename_unless_taken(folder_path, name, to);
        // A failure other than a taken name ends the search at once.
        if (renamed.problem) {
            aside.problem = *renamed.problem;
            return aside;
        }
        if (!renamed.taken) {
            aside.name = to;
            return aside;
        }
    }
    aside.problem = "cannot set " + folder_path + "/" + name + " aside: no free name";
    return aside;
}

}  // namespace driftbox::platform
