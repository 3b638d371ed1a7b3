#pragma once

#include <cstdint>

// One key as the keyboard delivers it.
struct KeyEvent {
  enum class Kind {
    Character,    // `code` is a code-page-866 character or control code 1..255
    NoCharacter,  // a function or cursor key; `code` is its PC scan code
    Break,        // Ctrl-Break, or the end of all input
  };
  Kind kind = Kind::Character;
  std::uint8_t code = 0;

  static KeyEvent character(std::uint8_t c) { return {Kind::Character, c}; }
  static KeyEvent noCharacter(std::uint8_t scan) {
    return {Kind::NoCharacter, scan};
  }
  static KeyEvent breakKey() { return {Kind::Break, 0}; }
};

// The keyboard. readKey blocks until a key is there.
class KeySource {
 public:
  virtual ~KeySource() = default;
  virtual KeyEvent readKey() = 0;
  // Without blocking: has Ctrl-Break been pressed (keys typed ahead of it
  // are then forgotten, as a PC's keyboard buffer is)?
  virtual bool breakPending() { return false; }
};
