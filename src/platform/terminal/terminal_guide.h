#pragma once

#include <string>

#include "guide/guide_line.h"
#include "run/exercise_state.h"
#include "words/guide_words.h"

// The guide beside the screen on a terminal, never inside the 80 x 25
// screen: on the rows below it where the terminal is taller (the step, and
// on a second row why an entry was refused), otherwise in the terminal's
// title, the terminal's own title kept on its title stack meanwhile and
// put back at the end. A terminal without titles (the Linux console) shows
// the guide only below the screen.
class TerminalGuide {
 public:
  TerminalGuide(const GuideWords& words, bool terminalKeepsTitles);

  // The state at a wait. True when the guide's words changed.
  bool update(const ExerciseState& state);

  // The bytes that show the guide on a terminal of `columns` x `rows` whose
  // rows below the screen are free (not while a picture covers them); the
  // cursor and the colours stay as they were. Empty when nothing is to be
  // written: `repaint` says the rows below the screen were painted over.
  std::string show(int columns, int rows, bool belowFree, bool repaint);
  // The bytes that hand the title back (the rows below go with the
  // screen's own farewell). The next show starts afresh.
  std::string farewell();
  // The terminal's own title is on its title stack, under the guide's.
  bool titlePushed() const { return titlePushed_; }

 private:
  const GuideWords& words_;
  bool titles_;
  GuideText text_;
  unsigned long revision_ = 0;
  bool changed_ = true;
  bool titlePushed_ = false;
  std::string titleShown_;
};
