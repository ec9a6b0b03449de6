#pragma once

#include <functional>
#include <string>

struct _XDisplay;

namespace driftbox::bench {

// Types keys into the game's window the way a keyboard does: real key events
// made in the X server through XTEST, on a connection of the bench's own.
class KeySender {
  public:
    // Gives the window the keyboard focus; there is no window manager to do it.
    explicit KeySender(unsigned long window);
    ~KeySender();
    KeySender(const KeySender&) = delete;
    KeySender& operator=(const KeySender&) = delete;

    // Presses and releases a key named as X names it ("space", "KP_Add",
    // "Right", "F2"). `pressed` is told the monotonic clock just before the
    // press goes to the server.
    void send(const std::string& key,
              const std::function<void(long long)>& pressed = nullptr) const;

  private:
    _XDisplay* display_;
};

}  // namespace driftbox::bench
