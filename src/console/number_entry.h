#pragma once

#include <cstdint>
#include <string>

#include "console/text_console.h"
#include "number/real_value.h"

// Turns typed lines into numbers and characters. Input not consumed stays
// pending for the next read, across prompts; a read that finds none asks
// the console for a new line.
class NumberEntry {
 public:
  static constexpr std::int16_t kConversionFailed = 106;
  static constexpr std::size_t kMaxTokenLength = 64;

  explicit NumberEntry(TextConsole& console);

  // Skips codes <= 32 (line ends included), then converts the next word of
  // at most 64 characters. What follows stays pending. A failure sets the
  // status and gives 0.
  RealValue readNumberKeepRest();
  // As above, then drops the pending input up to and including the next
  // line end, unless the conversion failed.
  RealValue readNumberDiscardRest();
  // The next pending character (13 for an empty line), then drops up to and
  // including the next line end; after an empty line that drop discards the
  // whole next line.
  std::uint8_t readCharacter();

  // The error status of the last read (0 or 106), reset by fetching it.
  // While it is not 0, reads and drops do nothing.
  std::int16_t takeStatus();

  // The word the last number read took, as typed (for telling why it was
  // refused); empty when the read took none.
  const std::string& lastWord() const { return word_; }

 private:
  RealValue readNumber();
  // Drops up to and including the next line end, reading a line if none is
  // pending.
  void dropLine();
  // The next pending character, reading a new line when none is left.
  char nextChar();
  char peekChar();

  TextConsole& console_;
  std::string line_;  // the current typed line, ending in 13 10
  std::size_t position_ = 0;
  std::int16_t status_ = 0;
  std::string word_;
};
