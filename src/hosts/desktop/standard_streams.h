#pragma once

namespace driftbox::platform {

// A program started with descriptor 0, 1 or 2 closed hands that number to the
// next file or socket it opens: the display's connection, say, which a warning
// written to stderr would then corrupt. Puts /dev/null, read-only, on each of
// the three that is closed, so that writes there still fail; to be called
// before anything opens a file or a socket. On Windows, where the program has
// no console of its own, the missing ones are those of the console it was
// started from (none after a double click), and stdout and stderr write their
// lines as they do elsewhere, without a carriage return.
void open_missing_standard_streams();

}  // namespace driftbox::platform
