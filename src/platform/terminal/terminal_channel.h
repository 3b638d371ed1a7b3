#pragma once

#include <string>
#include <string_view>

// What the graphics output and the probe need of the terminal the program
// runs in.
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

  virtual Size size() = 0;

  // An environment variable, empty when unset.
  virtual std::string environment(const char* name) = 0;
};
