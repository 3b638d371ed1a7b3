#pragma once

#include <SDL.h>

#include <string>

#include "run/state_presenter.h"
#include "words/guide_words.h"

// The guide in the window's title: what is asked and why an entry was
// refused, then the program's name.
class WindowTitleGuide : public StatePresenter {
 public:
  WindowTitleGuide(SDL_Window* window, const GuideWords& words);
  void presentState(const ExerciseState& state) override;

 private:
  SDL_Window* window_;
  const GuideWords& words_;
  std::string shown_;
};

// The title for a guide's line: the line, then the program's name; the
// name alone without one.
std::string WindowTitle(const std::string& guideLine);
