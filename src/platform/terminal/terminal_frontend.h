#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_source.h"
#include "console/text_presenter.h"
#include "console/text_screen.h"
#include "platform/terminal/graphics_detect.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_renderer.h"
#include "platform/terminal/signal_pipe.h"
#include "platform/terminal/terminal_channel.h"
#include "platform/terminal/terminal_graphics.h"
#include "platform/terminal/terminal_guide.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/tty_mode.h"
#include "plot/framebuffer.h"
#include "plot/surface_presenter.h"
#include "run/state_presenter.h"

// The program's keyboard and screens on the terminal it was started in.
// One flow of control: every wait is a poll on the terminal and on the
// signal pipe, so a resize redraws, a stop signal hands the terminal back
// until the program is continued, and an ending signal ends the program
// (ProgramExit with 128 + the signal) from within the wait.
//
// The terminal is asked what it can do once, at the start, and the first
// screen is drawn without waiting for the answers: they are read as they
// come, among the keys (see TerminalProbe), and the screen is painted again
// in the PC's exact colours when the terminal says it takes them.
//
// The cost of a key does not grow with the keys waiting behind it: what
// the terminal sent is read ahead into the decoder (so that a Ctrl-Break
// overtakes a paste), and a screen is drawn only when the program is about
// to wait for the terminal, not for each key taken from the queue.
class TerminalFrontend final : public KeySource,
                               public TextPresenter,
                               public SurfacePresenter,
                               public StatePresenter,
                               public TerminalChannel {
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
  void useGuide(const GuideWords& words);
  // The signal that ended the program (its ProgramExit), or 0.
  int endingSignal() const { return endedBy_; }

  // KeySource
  KeyEvent readKey() override;
  bool breakPending() override;
  // TextPresenter
  void presentText(const TextScreen& screen) override;
  // SurfacePresenter
  int enterGraphics() override;
  void presentSurface(const Framebuffer& pixels,
                      const std::vector<SurfaceText>& texts) override;
  void leaveGraphics() override;
  // StatePresenter
  void presentState(const ExerciseState& state) override;
  // TerminalChannel
  void writeOut(std::string_view bytes) override;
  Size size() override;
  std::string environment(const char* name) override;

 private:
  enum class Wait { Input, Timeout, Signal, EndOfInput };
  enum class HandBack { End, Stop };

  // Blocks until `until` for the terminal or a signal; reads what the
  // terminal sent into the decoder.
  Wait waitOnce(Deadline until);
  // Hands what the terminal sent to the decoder, once the bound on
  // awaiting replies has been applied: past it, ESC P and the other string
  // openers are Alt keys again.
  void feed(std::string_view bytes);
  void endAwaitingWhenDue();
  // Acts on the replies the decoder has seen: the kitty keyboard protocol
  // pushed, the screen repainted in 24-bit colour, the link's round trip.
  void noteReplies();
  // How long what the decoder holds waits for more bytes.
  Deadline pendingDeadline() const;
  // What the terminal can show pixels with, its answers awaited first
  // (within their bound) where they have not come.
  GraphicsAbilities graphicsAbilities();
  // What a second ending signal or a fault signal writes at once.
  void armEmergencyReset();
  // Reads all the terminal has sent so far into the decoder, without
  // blocking; at most once a millisecond unless `now`.
  void readAhead(bool now);
  // Resizes, stops and ending signals noted by the handlers.
  void handleSignals();
  // The terminal as the shell expects it: the picture taken down, the
  // cursor below the last screen, the terminal's own colours and keyboard,
  // its own modes. For the End, what the program said last stays readable.
  void handBack(HandBack why);
  void suspend(int signo);
  void resume();
  void redraw();
  // Draws what was presented since the last wait.
  void flushDisplay();
  // Writes to the terminal; once an ending signal has come, keeps the
  // bytes for the last write instead.
  void write(std::string_view bytes);
  void showScreen(const TextScreen& screen);
  void showTooSmallNotice();
  // The guide's bytes after what was just drawn (`repaint`: the rows below
  // the screen were painted over).
  void showGuide(bool repaint);
  bool fits() const;

  TerminalIo io_;
  TtyMode tty_;
  std::unique_ptr<SignalPipe> signals_;
  KeyDecoder decoder_;
  ScreenRenderer renderer_;
  Size size_;
  TerminalColours colours_;
  bool started_ = false;
  bool resizePending_ = false;
  int endedBy_ = 0;
  std::unique_ptr<TerminalProbe> probe_;
  bool kittyKeys_ = false;  // the kitty keyboard protocol pushed
  std::int64_t queriedAtNs_ = 0;
  std::int64_t awaitRepliesUntilNs_ = 0;
  bool linkMeasured_ = false;
  int escWaitMs_;  // without the kitty keyboard protocol
  std::int64_t lastReadAheadNs_ = 0;
  // What is written once an ending signal has come: it goes with the last
  // bytes, which wait for the terminal only a short while.
  std::string lastWords_;

  const GuideWords* guideWords_ = nullptr;
  std::unique_ptr<TerminalGuide> guide_;

  std::optional<TextScreen> lastScreen_;
  bool textPending_ = false;  // presented, not yet drawn
  bool noticeShown_ = false;

  std::unique_ptr<TerminalGraphics> graphics_;
  bool graphicsShown_ = false;
  // The surface presented last: it lives until leaveGraphics. The graphics
  // output draws it again only when it changed.
  const Framebuffer* surface_ = nullptr;
  const std::vector<SurfaceText>* surfaceTexts_ = nullptr;
  // While set, what the graphics output writes is collected here instead,
  // to be written with a bound on the wait (at the end, before a stop).
  std::string* farewell_ = nullptr;
};
