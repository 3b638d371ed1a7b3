#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_channel.h"
#include "platform/terminal/terminal_io.h"

// The terminal as the program's output and the graphics' channel. Once an
// ending signal has come, a write blocked on a terminal that has stopped
// reading gives up, and what is written from then on (a picture taken down
// on the way out) is held for the last write instead of dropped: it goes
// first with the last bytes, which wait for the terminal only a short
// while.
class TerminalOutput final : public TerminalChannel {
 public:
  explicit TerminalOutput(TerminalIo& io) : io_(io) {}

  // Whether an ending signal holds writes back (from the start to the end).
  void holdAfterSignals(bool hold) { holdAfterSignals_ = hold; }
  // What was held back, and what `draw` writes, collected instead of
  // written: the bytes of the hand back, to be written with a bound.
  std::string takeHeld();
  std::string collect(const std::function<void()>& draw);

  // TerminalChannel
  void writeOut(std::string_view bytes) override;
  Size size() override;
  std::string environment(const char* name) override;

 private:
  TerminalIo& io_;
  bool holdAfterSignals_ = false;
  std::string held_;
  std::string* collecting_ = nullptr;
};
