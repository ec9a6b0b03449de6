#pragma once

#include <cstdio>
#include <string>

namespace driftbox::bench {

// Named figures of one run, written as "name value" lines for the table as
// soon as each is known.
class Results {
  public:
    explicit Results(std::FILE* out = stdout) : out_(out) {}
    void add(const std::string& name, double value) {
        std::fprintf(out_, "%s %.6g\n", name.c_str(), value);
        std::fflush(out_);
    }

  private:
    std::FILE* out_;
};

}  // namespace driftbox::bench
