#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "console/key_source.h"
#include "console/text_presenter.h"
#include "console/text_screen.h"

// A keyboard fed from a queue, which reports Break once it runs dry (as the
// real key sources report the end of input), and a presenter that keeps the
// last screen it was shown.
class FakeKeyboard : public KeySource, public TextPresenter {
 public:
  FakeKeyboard& type(std::string_view text) {
    for (const char c : text) {
      keys.push_back(KeyEvent::character(static_cast<std::uint8_t>(c)));
    }
    return *this;
  }
  FakeKeyboard& key(std::uint8_t code) {
    keys.push_back(KeyEvent::character(code));
    return *this;
  }
  FakeKeyboard& noCharKey(std::uint8_t scan) {
    keys.push_back(KeyEvent::noCharacter(scan));
    return *this;
  }

  KeyEvent readKey() override {
    ++reads;
    if (keys.empty()) return KeyEvent::breakKey();
    const KeyEvent k = keys.front();
    keys.pop_front();
    return k;
  }
  bool breakPending() override { return breakRequested; }

  void presentText(const TextScreen& screen) override {
    ++presents;
    shown = screen;
  }

  std::deque<KeyEvent> keys;
  bool breakRequested = false;
  int reads = 0;
  int presents = 0;
  TextScreen shown;
};
