/*
 * Plays a script of steps to the program while standing in for its keyboard and display. The
 * builder calls append to steps_, and run hands this one object to RunProgram in several roles.
 * The present calls only store copies and note whether graphics are up; readKey drives the script,
 * moving next_ along and running each check against the stored screen. Nothing resets next_, so
 * one object plays its script once.
 */
#include "support/dialogue.h"

#include "control/program.h"

std::string Dialogue::View::row(int r) const { return RowText(*text, r); }

std::string Dialogue::View::at(int column, int r, int length) const {
  return CellText(*text, column, r, length);
}

int Dialogue::View::colourAt(int column, int r) const {
  return text->at(column, r).fg;
}

std::string Dialogue::View::dump() const { return ScreenDump(*text); }

bool Dialogue::View::shows(std::string_view utf8) const {
  if (graphics()) {
    for (const SurfaceText& t : *texts) {
      if (Utf8FromCp866(t.text).find(utf8) != std::string::npos) return true;
    }
    return false;
  }
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    if (row(r).find(utf8) != std::string::npos) return true;
  }
  return false;
}

// Keys added before the first expect get a step with no check, which is why readKey tests
// step.check before calling it.
Dialogue::Step& Dialogue::current() {
  if (steps_.empty()) steps_.push_back({});
  return steps_.back();
}

Dialogue& Dialogue::expect(Check check) {
  steps_.push_back({std::move(check), {}});
  return *this;
}

Dialogue& Dialogue::type(std::string_view utf8) {
  current().keys.type(Cp866FromUtf8(utf8));
  return *this;
}

Dialogue& Dialogue::key(std::uint8_t code) {
  current().keys.key(code);
  return *this;
}

Dialogue& Dialogue::noCharKey(std::uint8_t scan) {
  current().keys.noCharKey(scan);
  return *this;
}

Dialogue& Dialogue::ctrlBreak() {
  current().keys.ctrlBreak();
  return *this;
}

Dialogue& Dialogue::follow(const student::Walk& walk) {
  for (const student::Step& step : walk) {
    // By the time this check runs, readKey has advanced next_, so it already is the step's number
    // counted from 1 over the whole script. The check captures this, so the object must not move
    // afterwards.
    expect([this, shows = step.shows](const View& v) {
      if (v.shows(shows)) return;
      unmet_.push_back("step " + std::to_string(next_) + ": no \"" + shows +
                       "\" on the screen\n" +
                       (v.graphics() ? std::string("(graphics)\n") : v.dump()));
    }).type(step.keys);
  }
  return *this;
}

int Dialogue::run(const Words& words) {
  return RunProgram(*this, *this, *this, NoRecord(), words, *this);
}

Dialogue::View Dialogue::view() const {
  View v;
  v.text = &lastText_;
  v.state = &lastState_;
  if (graphicsShown_) {
    v.pixels = &lastPixels_;
    v.texts = &lastTexts_;
  }
  return v;
}

KeyEvent Dialogue::readKey() {
  ++reads_;
  // A step without keys is passed within the same read, so two expects in a row check the same
  // screen.
  while (next_ == 0 || steps_[next_ - 1].keys.allUsed()) {
    if (next_ >= steps_.size()) return KeyEvent::breakKey();
    // This reference points into steps_, so a check must not add steps while it runs.
    Step& step = steps_[next_++];
    if (step.check) step.check(view());
  }
  return steps_[next_ - 1].keys.readKey();
}

void Dialogue::presentText(const TextScreen& screen) {
  lastText_ = screen;
  graphicsShown_ = false;
}

int Dialogue::enterGraphics() { return graphicsResult_; }

void Dialogue::presentSurface(const Framebuffer& pixels,
                              const std::vector<SurfaceText>& texts) {
  lastPixels_ = pixels;
  lastTexts_ = texts;
  graphicsShown_ = true;
}

void Dialogue::leaveGraphics() { graphicsShown_ = false; }

void Dialogue::presentState(const ExerciseState& state) { lastState_ = state; }
