#include "hosts/desktop/standard_streams.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace driftbox::platform {

void open_missing_standard_streams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, as those below it are open by now.
        // Read-only even for output: what the program writes there fails, as
        // it did to the closed stream, and says so where the program checks.
        const int opened = open("/dev/null", O_RDONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

}  // namespace driftbox::platform
