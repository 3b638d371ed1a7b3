#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "console/key_source.h"

// The keyboard of every test, benchmark and fuzzer: keys handed out in the
// order they were added. When they run out it reports the end of input,
// which ends the program like Ctrl-Break, so nothing driven by it can hang.
class ScriptedKeys : public KeySource {
 public:
  // Code-page-866 bytes, one key each ("\r" is Enter).
  ScriptedKeys& type(std::string_view bytes) {
    for (const char c : bytes) key(static_cast<std::uint8_t>(c));
    return *this;
  }
  // One character or control code.
  ScriptedKeys& key(std::uint8_t code) {
    return add(KeyEvent::character(code));
  }
  // A key without a character, by its PC scan code.
  ScriptedKeys& noCharKey(std::uint8_t scan) {
    return add(KeyEvent::noCharacter(scan));
  }
  ScriptedKeys& ctrlBreak() { return add(KeyEvent::breakKey()); }
  ScriptedKeys& add(KeyEvent event) {
    keys_.push_back(event);
    return *this;
  }
  ScriptedKeys& append(const ScriptedKeys& more) {
    keys_.insert(keys_.end(),
                 more.keys_.begin() + static_cast<std::ptrdiff_t>(more.next_),
                 more.keys_.end());
    return *this;
  }

  KeyEvent readKey() override {
    ++reads_;
    if (onRead) onRead();
    return next_ < keys_.size() ? keys_[next_++] : KeyEvent::breakKey();
  }
  bool breakPending() override { return breakRequested; }

  // Keys not yet read.
  std::size_t remaining() const { return keys_.size() - next_; }
  bool allUsed() const { return next_ == keys_.size(); }
  // Hands the same keys out again from the first.
  void rewind() { next_ = 0; }
  // Blocking reads so far, those past the end included.
  int reads() const { return reads_; }

  // What breakPending reports.
  bool breakRequested = false;
  // Called at each blocking read before the key is handed out.
  std::function<void()> onRead;

 private:
  std::vector<KeyEvent> keys_;
  std::size_t next_ = 0;
  int reads_ = 0;
};
