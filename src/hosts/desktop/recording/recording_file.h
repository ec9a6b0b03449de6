#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace driftbox::platform {

// The file a recording goes to, as the operating system hands it out: opened
// without waiting for anyone, locked against a second recorder (readers may
// still read it), written without ever blocking, and cut back to a length.
// One implementation a platform (recording_file_posix.cpp,
// recording_file_windows.cpp).
class RecordingFile {
  public:
    // Opens `path` to record to; refuses an existing file unless `overwrite`,
    // which empties it only when the first bytes are written. Throws
    // std::runtime_error with one line ("cannot record to FILE: ...").
    static std::unique_ptr<RecordingFile> open(const std::string& path, bool overwrite);
    // Standard output, as it was handed to the program.
    static std::unique_ptr<RecordingFile> standard_output();

    // A file that was made for this recording and never written is removed.
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    struct Written {
        std::size_t bytes = 0;
        // Why the rest could not be written ("No space left on device"); empty
        // when it was, or when the reader of a pipe has not yet made room.
        std::string error;
    };
    // Writes what it can of `bytes` at once.
    Written write_some(std::string_view bytes);
    // Waits at most `milliseconds` until some bytes may be written.
    void wait_writable(int milliseconds);
    // Cuts the file back to `length` bytes from where the recording began;
    // false where it cannot be cut (a pipe, a terminal).
    bool cut_to(std::uint64_t length);

    // How messages name it: the path, or "standard output".
    const std::string& name() const { return name_; }

    struct System;

  private:
    RecordingFile(std::string name, std::unique_ptr<System> system);

    std::string name_;
    std::unique_ptr<System> system_;
};

}  // namespace driftbox::platform
