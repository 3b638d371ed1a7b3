#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "console/key_source.h"
#include "console/text_presenter.h"
#include "console/text_screen.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/reply_watch.h"
#include "platform/terminal/signal_state.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/tty_mode.h"
#include "plot/framebuffer.h"
#include "plot/surface_presenter.h"
#include "run/state_presenter.h"

// The program's keyboard and screens on the terminal it was started in.
// One flow of control: every wait is a poll on the terminal and on the
// signals, so a resize redraws, a stop signal hands the terminal back
// until the program is continued, and an ending signal ends the program
// (ProgramExit with 128 + the signal) from within the wait.
//
// The terminal is asked what it can do once, at the start, and the first
// screen is drawn without waiting for the answers: they are read as they
// come, among the keys (ReplyWatch), and the screen is painted again in the
// PC's exact colours when the terminal says it takes them.
//
// The cost of a key does not grow with the keys waiting behind it: what
// the terminal sent is read ahead into the decoder (so that a Ctrl-Break
// overtakes a paste), and a screen is drawn only when the program is about
// to wait for the terminal, not for each key taken from the queue.
class TerminalFrontend final : public KeySource,
                               public TextPresenter,
                               public SurfacePresenter,
                               public StatePresenter {
 public:
  TerminalFrontend(int inFd, int outFd);
  ~TerminalFrontend() override;
  TerminalFrontend(const TerminalFrontend&) = delete;
  TerminalFrontend& operator=(const TerminalFrontend&) = delete;

  // Raw keys, the signal handlers, the terminal's colours (set up on the
  // Linux console) and the queries. False (errno set) when the terminal
  // refuses its modes.
  bool start();
  // Takes a picture down, leaves the last screen readable with the cursor
  // below it and puts the terminal's modes and colours back. Safe to call
  // again. From here on no signal changes how the program ends; a terminal
  // that does not take the last bytes is given up on after a short while.
  void shutdown();
  // Shows the guide beside the screen in `words` (call before start()).
  void useGuide(const GuideWords& words) { guideWords_ = &words; }
  // The signal that ended the program (its ProgramExit), or 0.
  int endingSignal() const { return endedBy_; }

  // KeySource
  KeyEvent readKey() override;
  bool breakPending() override;
  // TextPresenter
  void presentText(const TextScreen& screen) override {
    display_.presentText(screen);
  }
  // SurfacePresenter
  int enterGraphics() override;
  void presentSurface(const Framebuffer& pixels,
                      const std::vector<SurfaceText>& texts) override {
    display_.presentSurface(pixels, texts);
  }
  void leaveGraphics() override;
  // StatePresenter
  void presentState(const ExerciseState& state) override {
    display_.presentState(state);
  }

 private:
  enum class Wait { Input, Timeout, Signal, EndOfInput };

  // Blocks until `until` for the terminal or a signal; reads what the
  // terminal sent into the decoder.
  Wait waitOnce(Deadline until);
  // Reads all the terminal has sent so far into the decoder, without
  // blocking; at most once a millisecond unless `now`.
  void readAhead(bool now);
  // Acts on what the replies said: the kitty keyboard protocol pushed, the
  // screen repainted in 24-bit colour.
  void noteReplies();
  // What the terminal can show pixels with, its answers awaited first
  // (within their bound) where they have not come.
  GraphicsAbilities graphicsAbilities();
  // Resizes, stops and ending signals noted by the handlers.
  void handleSignals();
  // The terminal as the shell expects it: the picture taken down, the
  // cursor below the last screen, the terminal's own colours and keyboard,
  // its own modes. For the end, what the program said last stays readable.
  void handBack(bool ending);
  void suspend(int signo);
  void resume();
  void armEmergencyReset();
  // The title armed for the emergency reset: whether the terminal's own
  // is on its stack.
  bool titleArmed_ = false;

  TerminalIo io_;
  TtyMode tty_;
  std::unique_ptr<SignalState> signals_;
  TerminalOutput out_;
  KeyDecoder decoder_;
  ReplyWatch replies_;
  TerminalDisplay display_;
  TerminalColours colours_;
  const GuideWords* guideWords_ = nullptr;
  bool started_ = false;
  bool resizePending_ = false;
  int endedBy_ = 0;
  std::int64_t lastReadAheadNs_ = 0;
};
