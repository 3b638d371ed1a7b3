#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>

#include "console/key_source.h"
#include "console/keyboard_buffer.h"
#include "console/text_presenter.h"
#include "console/text_screen.h"
#include "platform/common/cursor_blink.h"
#include "platform/common/pixel_screen.h"
#include "platform/common/raster.h"
#include "plot/surface_presenter.h"

// SDL's video subsystem for the lifetime of the object.
class SdlVideo {
 public:
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // SDL started, but only with a driver that shows nothing: the display
  // named has no server.
  bool noDisplay() const { return noDisplay_; }

 private:
  bool ok_ = false;
  bool noDisplay_ = false;
  std::string error_;
};

// One window that is the PC's keyboard and its screen: it shows the text
// screen or the graphics surface, scaled by whole factors, and turns SDL's
// key and text events into PC keys.
class WindowFrontend : public KeySource,
                       public TextPresenter,
                       public SurfacePresenter {
 public:
  struct Options {
    int width = 1280;
    int height = 960;
    // Half a period of the cursor's blinking.
    int blinkMilliseconds = kCursorBlinkMs;
    // Draw through an SDL renderer rather than the window's own surface.
    bool useRenderer = false;
    Uint32 extraWindowFlags = 0;
  };

  // The default options with the largest 4:3 window the display holds.
  // SDL's video subsystem must be up.
  static Options fittingTheDisplay();

  // Opens the window; `ok()` tells whether that worked. SDL's video
  // subsystem must be up.
  explicit WindowFrontend(const Options& options);
  ~WindowFrontend() override;
  WindowFrontend(const WindowFrontend&) = delete;
  WindowFrontend& operator=(const WindowFrontend&) = delete;

  bool ok() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }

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

  // The text screen presented last (empty after graphics were left).
  const TextScreen& lastText() const { return screen_.text(); }
  bool showingGraphics() const { return screen_.graphics(); }
  bool cursorShown() const { return screen_.cursorShown(); }

  // Called after every picture sent to the window, for tests and
  // measurements that look at what was drawn.
  void setFrameObserver(std::function<void()> observer) {
    frameObserver_ = std::move(observer);
  }

 private:
  void handle(const SDL_Event& event);
  void redraw();
  bool drawToWindowSurface(const Framebuffer& image);
  bool drawWithRenderer(const Framebuffer& image);

  Options options_;
  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;

  KeyboardBuffer keys_;
  bool closed_ = false;
  // The next text input is the character of a Ctrl combination just read.
  bool dropTextOfCtrlKey_ = false;

  PixelScreen screen_;
  bool stale_ = false;  // the window needs its picture again
  std::function<void()> frameObserver_;
};
