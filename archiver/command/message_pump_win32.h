#pragma once
// The calling thread's window messages kept flowing while a command runs on a worker.
#include <windows.h>

#include "command/caller_pump.h"

namespace archiver {

// True when the window exists and belongs to the calling thread: only then does the
// caller's window wait on this thread's messages.
bool is_window_of_this_thread(HWND window);

class MessagePump final : public CallerPump {
 public:
  MessagePump();
  // A quit request met while pumping is posted again for the caller's own message loop.
  ~MessagePump() override;
  MessagePump(const MessagePump&) = delete;
  MessagePump& operator=(const MessagePump&) = delete;

  bool ready() const { return event_ != nullptr; }
  void wake() override;
  void wait(std::chrono::milliseconds max_wait) override;
  void dispatch_pending() override;

 private:
  HANDLE event_;
  bool quit_seen_ = false;
  WPARAM quit_code_ = 0;
};

}  // namespace archiver
