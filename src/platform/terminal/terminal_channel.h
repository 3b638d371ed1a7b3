#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the terminal's graphics output needs of the terminal it runs in.
class TerminalChannel {
 public:
  struct Size {
    int columns = 80;
    int rows = 24;
    int pixelWidth = 0;  // 0 when the terminal does not say
    int pixelHeight = 0;
  };

  virtual ~TerminalChannel() = default;

  // Writes `bytes` to the terminal at once, in one write.
  virtual void writeOut(std::string_view bytes) = 0;

  // Reads what the terminal sends until `complete` accepts the bytes read so
  // far or `timeoutMs` passes, and returns them. Keyboard input that arrives
  // meanwhile is not lost: the caller hands back whatever is not part of the
  // reply with returnInput.
  virtual std::string readReply(
      int timeoutMs, const std::function<bool(std::string_view)>& complete) = 0;
  virtual void returnInput(std::string_view bytes) = 0;

  virtual Size size() = 0;

  // An environment variable, empty when unset.
  virtual std::string environment(const char* name) = 0;
};
