#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_source.h"
#include "console/text_presenter.h"
#include "console/text_screen.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/screen_renderer.h"
#include "platform/terminal/terminal_channel.h"
#include "platform/terminal/terminal_graphics.h"
#include "platform/terminal/tty_mode.h"
#include "plot/framebuffer.h"
#include "plot/surface_presenter.h"

// The program's keyboard and screens on the terminal it was started in.
// One flow of control: every wait is a poll on the terminal and on the
// signal pipe, so a resize redraws and an ending signal ends the program
// (ProgramExit with 128 + the signal) from within the wait.
class TerminalFrontend final : public KeySource,
                               public TextPresenter,
                               public SurfacePresenter,
                               public TerminalChannel {
 public:
  TerminalFrontend(int inFd, int outFd);
  ~TerminalFrontend() override;
  TerminalFrontend(const TerminalFrontend&) = delete;
  TerminalFrontend& operator=(const TerminalFrontend&) = delete;

  // Raw keys, the signal handlers and the terminal's colours (asked of
  // it, and set up on the Linux console). False (errno set) when the
  // terminal refuses its modes.
  bool start();
  // Takes a picture down, leaves the last screen readable with the cursor
  // below it and puts the terminal's modes and colours back. Safe to call
  // again.
  void shutdown();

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
  // TerminalChannel
  void writeOut(std::string_view bytes) override;
  std::string readReply(
      int timeoutMs,
      const std::function<bool(std::string_view)>& complete) override;
  void returnInput(std::string_view bytes) override;
  Size size() override;
  std::string environment(const char* name) override;

 private:
  enum class Wait { Input, Timeout, Signal, EndOfInput };

  // Blocks up to `timeoutMs` (-1: no limit) for the terminal or a signal;
  // reads what the terminal sent into the decoder.
  Wait waitOnce(int timeoutMs);
  // Reads the terminal if it has something, without blocking.
  void readAvailable();
  bool readInto(std::string& out);
  // Resizes and ending signals noted by the handlers.
  void handleSignals();
  void redraw();
  void showScreen(const TextScreen& screen);
  void showTooSmallNotice();
  bool fits() const;

  int in_;
  int out_;
  TtyMode tty_;
  std::unique_ptr<SignalPipe> signals_;
  KeyDecoder decoder_;
  ScreenRenderer renderer_;
  Size size_;
  TerminalColours colours_;
  bool started_ = false;
  bool endOfInput_ = false;
  bool resizePending_ = false;

  std::optional<TextScreen> lastScreen_;
  bool noticeShown_ = false;

  std::unique_ptr<TerminalGraphics> graphics_;
  bool graphicsShown_ = false;
  Framebuffer lastPixels_;
  std::vector<SurfaceText> lastTexts_;
  bool havePixels_ = false;
};
