#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "console/key_source.h"

// The PC's keyboard buffer: keys wait in it in the order they were typed,
// and a Ctrl-Break empties it of what was typed ahead. A waiting Ctrl-Break
// is so always the first key, and asking for it costs nothing however many
// keys wait.
class KeyboardBuffer {
 public:
  void push(KeyEvent key) {
    if (key.kind == KeyEvent::Kind::Break) keys_.clear();
    keys_.push_back(key);
  }
  std::optional<KeyEvent> take() {
    if (keys_.empty()) return std::nullopt;
    const KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool breakFirst() const {
    return !keys_.empty() && keys_.front().kind == KeyEvent::Kind::Break;
  }
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  void clear() { keys_.clear(); }

 private:
  std::deque<KeyEvent> keys_;
};
