/*
 * Words the messages for a run that stops on an exception or whose printed output cannot be
 * written.
 */
#include "hosts/desktop/failure_report.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>

namespace driftbox::platform {

void report_failure(std::ostream& out, const char* doing) {
    try {
        // Rethrows the exception in hand so that its type picks the handler; bad_alloc must stay
        // ahead of its base, std::exception.
        throw;
    } catch (const std::bad_alloc&) {
        // what() says only "std::bad_alloc".
        out << "driftbox: out of memory while " << doing << '\n';
    } catch (const std::exception& error) {
        out << "driftbox: " << error.what() << '\n';
    } catch (...) {
        out << "driftbox: stopped by an unexpected error\n";
    }
}

bool standard_output_written(std::ostream& out, std::ostream& err) {
    out << std::flush;
    if (out) return true;
    // Kept before writing to err, which may change errno.
    const int error = errno;
    err << "driftbox: cannot write to standard output: " << std::strerror(error) << '\n';
    return false;
}

}  // namespace driftbox::platform
