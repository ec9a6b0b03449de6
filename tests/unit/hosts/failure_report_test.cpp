/*
 * Checks the line report_failure writes for different thrown objects, including one that is not a
 * std::exception.
 */
#include "hosts/desktop/failure_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace driftbox::platform {
namespace {

std::string report_for(const std::function<void()>& fail, const char* doing) {
    std::ostringstream out;
    try {
        fail();
    } catch (...) {
        // Called inside the handler because the exception is not passed along; it can only be
        // reached while it is being handled.
        report_failure(out, doing);
    }
    return out.str();
}

TEST(FailureReport, OneLineSaysWhyTheProgramStopped) {
    struct Case {
        std::function<void()> fail;
        const char* line;
    };
    // bad_array_new_length derives from bad_alloc and so shares its message. Only the out of
    // memory lines use the "doing" text.
    const std::vector<Case> cases = {
        {[] { throw std::bad_alloc(); }, "driftbox: out of memory while opening the window\n"},
        {[] { throw std::bad_array_new_length(); },
         "driftbox: out of memory while opening the window\n"},
        {[] { throw std::runtime_error("cannot open a window: x11 not available"); },
         "driftbox: cannot open a window: x11 not available\n"},
        {[] { throw 42; }, "driftbox: stopped by an unexpected error\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(report_for(c.fail, "opening the window"), c.line);
}

}  // namespace
}  // namespace driftbox::platform
