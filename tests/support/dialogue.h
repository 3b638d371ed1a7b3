#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_source.h"
#include "console/text_presenter.h"
#include "plot/surface_presenter.h"
#include "run/state_presenter.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"
#include "support/student.h"
#include "words/words.h"

// A headless frontend driven by a script. Each step is one wait of the
// program: when the program blocks for its first key, the step's check runs
// against what was presented last, then the step's keys are delivered.
// When the script runs out, the keyboard reports the end of input, which
// ends the program like Ctrl-Break, so a test never hangs.
class Dialogue : public KeySource,
                 public TextPresenter,
                 public SurfacePresenter,
                 public StatePresenter {
 public:
  struct View {
    const TextScreen* text = nullptr;     // last presented text screen
    const Framebuffer* pixels = nullptr;  // set while graphics are shown
    const std::vector<SurfaceText>* texts = nullptr;
    const ExerciseState* state = nullptr;  // as reported at this wait

    // Row `row` (1..25) as UTF-8, trailing blanks removed.
    std::string row(int row) const;
    // `length` cells from (column, row) as UTF-8, blanks kept.
    std::string at(int column, int row, int length) const;
    int colourAt(int column, int row) const;
    int cursorColumn() const { return text->cursorColumn; }
    int cursorRow() const { return text->cursorRow; }
    bool graphics() const { return pixels != nullptr; }
    // Whether `utf8` is on the screen: in a text row, or in one of the
    // graphics surface's texts while graphics are shown.
    bool shows(std::string_view utf8) const;
    // The whole screen, one line per row, for failure messages.
    std::string dump() const;
  };
  using Check = std::function<void(const View&)>;

  // Adds a step that checks the screen and delivers nothing yet; the keys
  // added after it belong to it.
  Dialogue& expect(Check check);
  // Typed characters (UTF-8, turned into code page 866; "\r" is Enter).
  Dialogue& type(std::string_view utf8);
  // One character or control code.
  Dialogue& key(std::uint8_t code);
  // A key without a character with its PC scan code.
  Dialogue& noCharKey(std::uint8_t scan);
  Dialogue& ctrlBreak();
  // A step for each step of `walk`, whose check notes it in unmetSteps()
  // when the screen does not show the step's text.
  Dialogue& follow(const student::Walk& walk);

  // Graphics open result code (0 = success).
  void setGraphicsResult(int code) { graphicsResult_ = code; }

  // Runs the whole program speaking `words`; returns its exit code.
  int run(const Words& words = WordsFor(kDefaultLanguage));

  // Whether every step was used before the program ended.
  bool scriptFinished() const { return next_ == steps_.size(); }
  std::size_t stepsUsed() const { return next_; }
  std::size_t steps() const { return steps_.size(); }
  // How many blocking reads the program made.
  int reads() const { return reads_; }
  // The steps of followed walks whose text was not on the screen, each
  // with the screen that was.
  const std::vector<std::string>& unmetSteps() const { return unmet_; }
  const TextScreen& lastText() const { return lastText_; }
  const Framebuffer* lastPixels() const {
    return graphicsShown_ ? &lastPixels_ : nullptr;
  }

  // KeySource
  KeyEvent readKey() override;
  // TextPresenter
  void presentText(const TextScreen& screen) override;
  // SurfacePresenter
  int enterGraphics() override;
  void presentSurface(const Framebuffer& pixels,
                      const std::vector<SurfaceText>& texts) override;
  void leaveGraphics() override;
  // StatePresenter
  void presentState(const ExerciseState& state) override;

 private:
  struct Step {
    Check check;
    ScriptedKeys keys;
  };
  Step& current();
  View view() const;

  std::vector<Step> steps_;
  std::size_t next_ = 0;  // the step after the one whose keys are read
  TextScreen lastText_;
  Framebuffer lastPixels_;
  std::vector<SurfaceText> lastTexts_;
  ExerciseState lastState_;
  bool graphicsShown_ = false;
  int graphicsResult_ = 0;
  int reads_ = 0;
  std::vector<std::string> unmet_;
};
