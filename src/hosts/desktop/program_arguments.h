#pragma once

#include <string>
#include <vector>

namespace driftbox::platform {

// The program's arguments after its name, in UTF-8. On Windows they are read
// from the system's own UTF-16 command line, since `argv` there holds only
// what the code page can spell, so a path in any letters reaches --record.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace driftbox::platform
