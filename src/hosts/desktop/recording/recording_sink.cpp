#include "hosts/desktop/recording/recording_sink.h"

namespace driftbox::platform {

namespace {

// Lines wait in memory while a pipe's reader makes no room: a minute of keys
// held down, and more than a whole game steered hard.
constexpr std::size_t kMostWaiting = 4 * 1024 * 1024;

std::string size_text(std::size_t bytes) {
    constexpr std::size_t kMebibyte = 1024 * 1024;
    if (bytes % kMebibyte == 0) return std::to_string(bytes / kMebibyte) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

RecordingSink::RecordingSink(std::unique_ptr<RecordingFile> file, std::size_t largest)
    : file_(std::move(file)), largest_(largest) {}

void RecordingSink::write_line(std::string_view line) {
    if (!problem_.empty()) return;
    if (taken_ + line.size() + 1 > largest_) {
        stop(file_->name() + " reached " + size_text(largest_) +
             ", the largest session a replay reads");
        return;
    }
    waiting_ += line;
    waiting_ += '\n';
    taken_ += line.size() + 1;
    write_waiting();
    if (problem_.empty() && waiting_.size() > kMostWaiting) {
        stop("the program reading " + file_->name() + " does not keep up");
    }
}

void RecordingSink::finish(int milliseconds) {
    constexpr int kStep = 10;
    for (int waited = 0; problem_.empty() && !waiting_.empty(); waited += kStep) {
        if (waited >= milliseconds) {
            stop("the program reading " + file_->name() + " does not keep up");
            return;
        }
        file_->wait_writable(kStep);
        write_waiting();
    }
}

void RecordingSink::write_waiting() {
    const RecordingFile::Written written = file_->write_some(waiting_);
    const std::string_view done(waiting_.data(), written.bytes);
    const std::size_t last_end = done.rfind('\n');
    if (last_end != std::string_view::npos) whole_ = written_ + last_end + 1;
    written_ += written.bytes;
    waiting_.erase(0, written.bytes);
    if (!written.error.empty()) stop("cannot write " + file_->name() + ": " + written.error);
}

void RecordingSink::stop(const std::string& why) {
    problem_ = "the recording stopped: " + why;
    waiting_.clear();
    // A line cut in the middle would make the reader refuse the whole file.
    if (written_ > whole_ && file_->cut_to(whole_)) written_ = whole_;
    if (on_stop) on_stop(problem_);
}

}  // namespace driftbox::platform
