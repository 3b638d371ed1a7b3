#include "platform/window/window_frontend.h"

#include "platform/common/typed_text.h"
#include "platform/window/key_translation.h"
#include "platform/window/window_setup.h"
#include "platform/window/x_errors.h"

SdlVideo::SdlVideo() {
  // The window's own surface goes straight to the display server; the
  // default would first build a GPU renderer for it, which under a software
  // GL costs about a tenth of a second at startup and gains nothing for a
  // picture redrawn only on a key or a blink.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Signals keep their ordinary effect (the exit status tells which one
  // came) instead of arriving as a request to close the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  IgnoreMessagesToDestroyedWindows();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  ok_ = true;
  if (!DriverShowsWindows(SDL_GetCurrentVideoDriver(),
                          SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
    noDisplay_ = true;
    ok_ = false;
    SDL_Quit();
  }
}

SdlVideo::~SdlVideo() {
  if (ok_) SDL_Quit();
}

WindowFrontend::Options WindowFrontend::fittingTheDisplay() {
  Options options;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    const WindowSize size = ChooseWindowSize(usable.w, usable.h);
    options.width = size.width;
    options.height = size.height;
  }
  return options;
}

WindowFrontend::WindowFrontend(const Options& options) : options_(options) {
  window_ =
      SDL_CreateWindow("bandgap", SDL_WINDOWPOS_CENTERED,
                       SDL_WINDOWPOS_CENTERED, options.width, options.height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                           options.extraWindowFlags);
  if (window_ == nullptr) {
    error_ = SDL_GetError();
    return;
  }
  // Smaller than the graphics surface, the picture would be cut off.
  SDL_SetWindowMinimumSize(window_, kSurfaceWidth, kSurfaceHeight);
  SDL_StartTextInput();
}

WindowFrontend::~WindowFrontend() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) {
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
  }
}

KeyEvent WindowFrontend::readKey() {
  if (screen_.showCursor()) redraw();
  const auto now = [] { return static_cast<double>(SDL_GetTicks64()); };
  CursorBlink blink(now(), options_.blinkMilliseconds);
  while (keys_.empty() && !closed_) {
    SDL_Event event;
    const int got = screen_.graphics()
                        ? SDL_WaitEvent(&event)
                        : SDL_WaitEventTimeout(&event, blink.msLeft(now()));
    if (got != 0) handle(event);
    if (stale_) redraw();
    if (!screen_.graphics() && blink.due(now())) {
      screen_.blink();
      redraw();
    }
  }
  if (closed_) return KeyEvent::breakKey();
  return *keys_.take();
}

bool WindowFrontend::breakPending() {
  SDL_Event event;
  while (!closed_ && SDL_PollEvent(&event) != 0) handle(event);
  if (stale_) redraw();
  return closed_ || keys_.breakFirst();
}

void WindowFrontend::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      keys_.clear();
      break;
    case SDL_KEYDOWN: {
      const auto key = KeyOfKeyPress(event.key.keysym);
      // In a non-Latin layout a Ctrl combination still sends its letter
      // (Ctrl with the A key of a Russian layout sends its letter after the
      // key press): that text belongs to the control code just queued and
      // is not typed.
      const Uint16 mod = event.key.keysym.mod;
      dropTextOfCtrlKey_ =
          key.has_value() && (mod & KMOD_CTRL) != 0 && (mod & KMOD_ALT) == 0;
      if (key) keys_.push(*key);
      break;
    }
    case SDL_TEXTINPUT:
      if (dropTextOfCtrlKey_) {
        dropTextOfCtrlKey_ = false;
      } else {
        AppendKeysOfText(event.text.text, keys_);
      }
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          keys_.clear();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // A window just shown sends several of these at once: one
          // picture after the batch is enough.
          stale_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      stale_ = true;
      break;
    default:
      break;
  }
}

void WindowFrontend::presentText(const TextScreen& screen) {
  screen_.showText(screen);
  redraw();
}

int WindowFrontend::enterGraphics() {
  screen_.enterGraphics();
  redraw();
  return 0;
}

void WindowFrontend::presentSurface(const Framebuffer& pixels,
                                    const std::vector<SurfaceText>& /*texts*/) {
  // The texts are already drawn into the pixels; they are kept only for
  // frontends that cannot show pixels.
  screen_.showSurface(pixels);
  redraw();
}

void WindowFrontend::leaveGraphics() {
  screen_.leaveGraphics();
  redraw();
}

void WindowFrontend::redraw() {
  stale_ = false;
  if (window_ == nullptr) return;
  const Framebuffer image = screen_.image();
  bool drawn = false;
  if (!options_.useRenderer) {
    drawn = drawToWindowSurface(image);
    // Some video drivers have no surface of their own for a window.
    if (!drawn) options_.useRenderer = true;
  }
  if (!drawn) drawn = drawWithRenderer(image);
  if (drawn && frameObserver_) frameObserver_();
}

bool WindowFrontend::drawToWindowSurface(const Framebuffer& image) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (target == nullptr) return false;
  const SDL_PixelFormat& format = *target->format;
  if (format.BytesPerPixel == 4) {
    const PixelLayout layout{format.Rshift, format.Gshift, format.Bshift,
                             format.Amask};
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    PaintScaled(image, target->pixels, target->w, target->h, target->pitch,
                layout);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  } else {
    // An unusual display depth: paint in 32 bits and let SDL convert.
    SDL_Surface* scratch = SDL_CreateRGBSurfaceWithFormat(
        0, target->w, target->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scratch == nullptr) return false;
    PaintScaled(image, scratch->pixels, scratch->w, scratch->h, scratch->pitch,
                PixelLayout{});
    const int result = SDL_BlitSurface(scratch, nullptr, target, nullptr);
    SDL_FreeSurface(scratch);
    if (result != 0) return false;
  }
  return SDL_UpdateWindowSurface(window_) == 0;
}

bool WindowFrontend::drawWithRenderer(const Framebuffer& image) {
  if (renderer_ == nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
      error_ = SDL_GetError();
      return false;
    }
  }
  // The renderer's output is in device pixels, so a HiDPI window gets the
  // full resolution of its display.
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 ||
      width <= 0 || height <= 0) {
    return false;
  }
  if (texture_ == nullptr || width != textureWidth_ ||
      height != textureHeight_) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                 SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) return false;
    textureWidth_ = width;
    textureHeight_ = height;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
  PaintScaled(image, pixels, width, height, pitch, PixelLayout{});
  SDL_UnlockTexture(texture_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  return true;
}
