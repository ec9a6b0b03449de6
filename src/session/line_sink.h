#pragma once

#include <string>
#include <string_view>

namespace driftbox::platform {

// Where a session's lines go as they are written: a file, or memory.
class LineSink {
  public:
    virtual ~LineSink() = default;
    // One line, without its line end.
    virtual void write_line(std::string_view line) = 0;
};

class StringLineSink : public LineSink {
  public:
    void write_line(std::string_view line) override {
        text_ += line;
        text_ += '\n';
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace driftbox::platform
