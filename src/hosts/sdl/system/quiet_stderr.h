#pragma once

namespace driftbox::platform {

// The sound libraries SDL tries in turn print their own complaints to stderr
// when there is no sound card (ALSA alone, eight lines); the player gets one
// warning line from us instead, so stderr is quiet while this lives. On
// Windows, where only SDL's own log would reach stderr, that log is held back.
class QuietStderr {
  public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace driftbox::platform
