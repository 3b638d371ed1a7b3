#include "console/number_entry.h"

#include "number/number_token.h"

namespace {
constexpr char kEnter = '\r';
constexpr char kLineFeed = '\n';

bool IsBlank(char c) { return static_cast<std::uint8_t>(c) <= 32; }
}  // namespace

NumberEntry::NumberEntry(TextConsole& console) : console_(console) {}

char NumberEntry::nextChar() {
  if (position_ >= line_.size()) {
    line_ = console_.readLine();
    position_ = 0;
  }
  return line_[position_++];
}

char NumberEntry::peekChar() {
  if (position_ >= line_.size()) {
    line_ = console_.readLine();
    position_ = 0;
  }
  return line_[position_];
}

RealValue NumberEntry::readNumber() {
  word_.clear();
  if (status_ != 0) return RealValue{};
  while (IsBlank(peekChar())) ++position_;
  // The word ends at the first blank or line end, which the line always
  // has, or after the longest word taken; the rest stays pending.
  const std::size_t start = position_;
  while (position_ - start < kMaxTokenLength && !IsBlank(line_[position_])) {
    ++position_;
  }
  word_ = line_.substr(start, position_ - start);
  const auto value = ConvertNumberToken(word_);
  if (!value) {
    status_ = kConversionFailed;
    return RealValue{};
  }
  return *value;
}

void NumberEntry::dropLine() {
  if (status_ != 0) return;
  while (nextChar() != kLineFeed) {
  }
}

RealValue NumberEntry::readNumberKeepRest() { return readNumber(); }

RealValue NumberEntry::readNumberDiscardRest() {
  const RealValue value = readNumber();
  dropLine();
  return value;
}

std::uint8_t NumberEntry::readCharacter() {
  if (status_ != 0) return 0;
  const char c = nextChar();
  if (c == kEnter) {
    // The empty line's own 10 is skipped with it; the drop that follows
    // then finds no line end pending and takes the whole next line.
    if (position_ < line_.size() && line_[position_] == kLineFeed) ++position_;
  }
  dropLine();
  return static_cast<std::uint8_t>(c);
}

std::int16_t NumberEntry::takeStatus() {
  const std::int16_t status = status_;
  status_ = 0;
  return status;
}
