#pragma once

#include "console/text_screen.h"

// Shows the text screen. Called before each blocking key read, never after
// each write.
class TextPresenter {
 public:
  virtual ~TextPresenter() = default;
  virtual void presentText(const TextScreen& screen) = 0;
};

// Something that has taken the display over from the text screen (the
// graphics surface). While one is set, the console presents it instead.
class DisplayOwner {
 public:
  virtual ~DisplayOwner() = default;
  virtual void presentDisplay() = 0;
  // The program is ending: give the display back to the text screen, which
  // is then empty.
  virtual void surrenderDisplay() = 0;
};
