#include "platform/window/window_frontend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control/program.h"
#include "platform/common/font8x16.h"
#include "support/screen_text.h"

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kCyan = 0x00AAAA;
constexpr std::uint32_t kRed = 0xAA0000;
constexpr std::uint32_t kLightGrey = 0xAAAAAA;

// What the window shows, as 0xRRGGBB per pixel.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t at(int x, int y) const {
    return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)];
  }
};

class WindowFrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No display is needed: SDL's dummy driver keeps the window's pixels
    // in memory, where the tests read them back.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    video_ = std::make_unique<SdlVideo>();
    ASSERT_TRUE(video_->ok()) << video_->error();
  }
  void TearDown() override {
    frontend_.reset();
    video_.reset();
  }

  WindowFrontend& open(WindowFrontend::Options options = {}) {
    frontend_ = std::make_unique<WindowFrontend>(options);
    EXPECT_TRUE(frontend_->ok()) << frontend_->error();
    return *frontend_;
  }

  Shot shot() const {
    Shot s;
    if (SDL_Renderer* renderer = frontend_->renderer()) {
      SDL_GetRendererOutputSize(renderer, &s.width, &s.height);
      s.rgb.resize(static_cast<std::size_t>(s.width) *
                   static_cast<std::size_t>(s.height));
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                           s.rgb.data(), s.width * 4);
      for (auto& p : s.rgb) p &= 0xFFFFFF;
      return s;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(frontend_->window());
    s.width = surface->w;
    s.height = surface->h;
    for (int y = 0; y < s.height; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(
          static_cast<const unsigned char*>(surface->pixels) +
          y * surface->pitch);
      for (int x = 0; x < s.width; ++x) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(row[x], surface->format, &r, &g, &b);
        s.rgb.push_back(static_cast<std::uint32_t>(r << 16 | g << 8 | b));
      }
    }
    return s;
  }

  // The glyph of `ch` at `scale`, its top-left pixel at (x0, y0).
  static void ExpectGlyph(const Shot& s, int x0, int y0, int scale,
                          std::uint8_t ch, std::uint32_t fg, std::uint32_t bg) {
    for (int y = 0; y < 16 * scale; ++y) {
      for (int x = 0; x < 8 * scale; ++x) {
        const unsigned bits =
            kFont8x16[ch][static_cast<std::size_t>(y / scale)];
        const std::uint32_t want = (bits >> (7 - x / scale)) & 1u ? fg : bg;
        ASSERT_EQ(s.at(x0 + x, y0 + y), want)
            << "glyph pixel " << x << "," << y;
      }
    }
  }

  static void ExpectBlackRows(const Shot& s, int from, int to) {
    for (int y = from; y < to; ++y) {
      for (int x = 0; x < s.width; ++x) {
        ASSERT_EQ(s.at(x, y), kBlack) << x << "," << y;
      }
    }
  }

  static void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
  }
  static void PushKey(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<WindowFrontend> frontend_;
};

TEST_F(WindowFrontendTest, TextScreenAtTwiceItsSizeCentredInA4To3Window) {
  WindowFrontend& w = open({.width = 1280, .height = 960});
  TextScreen screen;
  screen.at(2, 2) = {0x82, 3, 0};    // В, cyan
  screen.at(80, 25) = {'Z', 15, 4};  // white on red, last cell
  screen.cursorColumn = 40;
  screen.cursorRow = 10;
  w.presentText(screen);
  const Shot s = shot();
  ASSERT_EQ(s.width, 1280);
  ASSERT_EQ(s.height, 960);
  // 640 x 400 at scale 2 leaves 80 black rows above and below.
  ExpectBlackRows(s, 0, 80);
  ExpectBlackRows(s, 880, 960);
  ExpectGlyph(s, 8 * 2, 80 + 16 * 2, 2, 0x82, kCyan, kBlack);
  ExpectGlyph(s, 79 * 16, 80 + 24 * 32, 2, 'Z', 0xFFFFFF, kRed);
  // The cursor: pixel rows 13 and 14 of its cell, in its foreground.
  const int cx = 39 * 16, cy = 80 + 9 * 32;
  EXPECT_EQ(s.at(cx, cy + 25), kBlack);
  EXPECT_EQ(s.at(cx, cy + 26), kLightGrey);
  EXPECT_EQ(s.at(cx + 15, cy + 29), kLightGrey);
  EXPECT_EQ(s.at(cx, cy + 30), kBlack);
}

TEST_F(WindowFrontendTest, RendererPathDrawsTheSamePicture) {
  WindowFrontend& w =
      open({.width = 1920, .height = 1080, .useRenderer = true});
  TextScreen screen;
  screen.at(1, 1) = {0xEF, 14, 1};  // я, yellow on blue
  screen.cursorRow = 5;
  w.presentText(screen);
  ASSERT_NE(w.renderer(), nullptr);
  const Shot s = shot();
  ASSERT_EQ(s.width, 1920);
  // Scale 2 (1080 / 400), centred: x 320, y 140.
  ExpectGlyph(s, 320, 140, 2, 0xEF, 0xFFFF55, 0x0000AA);
  EXPECT_EQ(s.at(319, 140), kBlack);
  EXPECT_EQ(s.at(320, 139), kBlack);
}

TEST_F(WindowFrontendTest,
       GraphicsSurfaceFillsTheWindowAndLeavesToAnEmptyScreen) {
  WindowFrontend& w = open({.width = 1920, .height = 1440});
  TextScreen screen;
  screen.at(1, 1) = {'#', 15, 0};
  w.presentText(screen);
  ASSERT_EQ(w.enterGraphics(), 0);
  ExpectBlackRows(shot(), 0, 1440);

  Framebuffer surface;
  surface.set(0, 0, 15);
  surface.set(100, 200, 9);
  surface.set(639, 479, 12);
  w.presentSurface(surface, {});
  Shot s = shot();
  // Scale 3, nothing left over.
  for (int d = 0; d < 9; ++d) {
    EXPECT_EQ(s.at(d % 3, d / 3), 0xFFFFFFu);
    EXPECT_EQ(s.at(300 + d % 3, 600 + d / 3), 0x5555FFu);
    EXPECT_EQ(s.at(1917 + d % 3, 1437 + d / 3), 0xFF5555u);
  }
  EXPECT_EQ(s.at(3, 0), kBlack);
  EXPECT_EQ(s.at(299, 600), kBlack);
  EXPECT_FALSE(w.cursorShown());

  w.leaveGraphics();
  s = shot();
  // 640 x 400 at scale 3 starts at y 120; only the cursor at (1,1) shows.
  ExpectBlackRows(s, 0, 120 + 39);
  EXPECT_EQ(s.at(0, 120 + 39), kLightGrey);
  EXPECT_EQ(s.at(24, 120 + 39), kBlack);
  ExpectBlackRows(s, 120 + 45, 1440);
}

TEST_F(WindowFrontendTest, ExposeAndResizeRedrawWhileWaiting) {
  WindowFrontend& w = open({.width = 1280, .height = 960});
  w.breakPending();  // the window's own first events
  int frames = 0;
  w.setFrameObserver([&] { ++frames; });
  TextScreen screen;
  w.presentText(screen);
  ASSERT_EQ(frames, 1);

  SDL_Event expose{};
  expose.type = SDL_WINDOWEVENT;
  expose.window.event = SDL_WINDOWEVENT_EXPOSED;
  expose.window.windowID = SDL_GetWindowID(w.window());
  SDL_PushEvent(&expose);
  EXPECT_FALSE(w.breakPending());
  EXPECT_EQ(frames, 2);

  SDL_SetWindowSize(w.window(), 1920, 1440);
  w.breakPending();
  const Shot s = shot();
  ASSERT_EQ(s.width, 1920);
  ASSERT_EQ(s.height, 1440);
  // Now scale 3: the cursor at (1,1) lies at y 120 + 3 * 13.
  EXPECT_EQ(s.at(0, 120 + 38), kBlack);
  EXPECT_EQ(s.at(0, 120 + 39), kLightGrey);
  EXPECT_EQ(s.at(23, 120 + 44), kLightGrey);
}

TEST_F(WindowFrontendTest, CursorBlinksWhileBlockedInReadKey) {
  WindowFrontend& w =
      open({.width = 640, .height = 480, .blinkMilliseconds = 10});
  TextScreen screen;
  screen.cursorColumn = 3;
  screen.cursorRow = 2;
  w.presentText(screen);
  // The cursor's pixel, sampled at every picture the wait draws; once it
  // has gone off and on again, a key ends the wait.
  std::string seen;
  w.setFrameObserver([&] {
    seen += shot().at(16, 40 + 16 + 13) == kLightGrey ? '1' : '0';
    if (seen.find("101") != std::string::npos || seen.size() > 100) {
      PushText("q");
    }
  });
  const KeyEvent key = w.readKey();
  EXPECT_EQ(key.code, 'q');
  EXPECT_NE(seen.find("01"), std::string::npos) << seen;
  EXPECT_LT(seen.size(), 100u) << seen;
}

TEST_F(WindowFrontendTest, KeysInTheOrderTheyCame) {
  WindowFrontend& w = open();
  PushText("5ж");
  PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
  PushKey(SDL_SCANCODE_A, SDLK_a);  // its character comes as text, if at all
  PushKey(SDL_SCANCODE_F1, SDLK_F1);
  PushKey(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL);
  EXPECT_FALSE(w.breakPending());
  const std::vector<std::pair<KeyEvent::Kind, int>> want = {
      {KeyEvent::Kind::Character, '5'},
      {KeyEvent::Kind::Character, 0xA6},
      {KeyEvent::Kind::Character, 13},
      {KeyEvent::Kind::NoCharacter, 59},
      {KeyEvent::Kind::Character, 1}};
  for (const auto& [kind, code] : want) {
    const KeyEvent k = w.readKey();
    EXPECT_EQ(k.kind, kind);
    EXPECT_EQ(k.code, code);
  }
}

// What X11 sends in a Cyrillic layout: a Ctrl combination is a key press
// with the layout's letter and then that letter again as text. Only the
// control code counts; text that follows any other key press is typed.
TEST_F(WindowFrontendTest, CtrlLettersOfACyrillicLayoutTypeNoLetter) {
  WindowFrontend& w = open();
  struct Event {
    SDL_Scancode scancode;
    SDL_Keycode sym;  // 0: a text event only
    int mod;
    const char* text;  // nullptr: a key press only
  };
  const std::vector<Event> events = {
      {SDL_SCANCODE_A, 0x0444, KMOD_LCTRL, "ф"},                // Ctrl-A
      {SDL_SCANCODE_5, SDLK_5, 0, "5"},                         // typed
      {SDL_SCANCODE_S, 0x044B, KMOD_RCTRL, "ы"},                // Ctrl-S
      {SDL_SCANCODE_A, 0x0444, KMOD_LCTRL | KMOD_LSHIFT, "Ф"},  // Ctrl-A
      {SDL_SCANCODE_SEMICOLON, 0x0436, 0, "ж"},                 // typed
      {SDL_SCANCODE_D, SDLK_d, KMOD_LCTRL, nullptr},  // Latin: no text
      {SDL_SCANCODE_SEMICOLON, 0x0436, 0, "ж"},       // typed
      {SDL_SCANCODE_UNKNOWN, 0, 0, "я"},  // text without a key press of its own
  };
  for (const Event& e : events) {
    if (e.sym != 0) PushKey(e.scancode, e.sym, static_cast<Uint16>(e.mod));
    if (e.text != nullptr) PushText(e.text);
  }
  EXPECT_FALSE(w.breakPending());
  for (const int code : std::vector<int>{1, '5', 19, 1, 0xA6, 4, 0xA6, 0xEF}) {
    const KeyEvent k = w.readKey();
    EXPECT_EQ(k.kind, KeyEvent::Kind::Character);
    EXPECT_EQ(k.code, code);
  }
  // Ctrl-C in that layout: its "с" is not left behind the break.
  PushKey(SDL_SCANCODE_C, 0x0441, KMOD_LCTRL);
  PushText("с");
  PushKey(SDL_SCANCODE_7, SDLK_7);
  PushText("7");
  EXPECT_EQ(w.readKey().kind, KeyEvent::Kind::Break);
  EXPECT_EQ(w.readKey().code, '7');
}

TEST_F(WindowFrontendTest, CtrlCForgetsTypedAheadKeys) {
  WindowFrontend& w = open();
  PushText("12");
  PushKey(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
  EXPECT_TRUE(w.breakPending());
  EXPECT_EQ(w.readKey().kind, KeyEvent::Kind::Break);
  PushKey(SDL_SCANCODE_PAUSE, SDLK_PAUSE);
  EXPECT_EQ(w.readKey().kind, KeyEvent::Kind::Break);
}

TEST_F(WindowFrontendTest, ClosingTheWindowIsABreakForEveryLaterRead) {
  WindowFrontend& w = open();
  PushText("7");
  PushQuit();
  EXPECT_TRUE(w.breakPending());
  EXPECT_EQ(w.readKey().kind, KeyEvent::Kind::Break);
  EXPECT_EQ(w.readKey().kind, KeyEvent::Kind::Break);  // does not block
  EXPECT_TRUE(w.breakPending());
}

// The whole program on the window: a rejected current, the key that
// dismisses the message, the prompt again, then Ctrl-C.
TEST_F(WindowFrontendTest, WholeProgramEndsByCtrlCWithItsScreenKept) {
  WindowFrontend& w = open();
  int stage = 0;
  auto row = [&](int r) { return RowText(w.lastText(), r); };
  w.setFrameObserver([&] {
    if (stage == 0 && row(2).find("Введите значение I") != std::string::npos) {
      PushText("abc");
      PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
      stage = 1;
    } else if (stage == 1 &&
               row(2).find("неправильно введено") != std::string::npos) {
      // The message's first letter, н, drawn in red.
      ExpectGlyph(shot(), 16, 80 + 32, 2, 0xAD, kRed, kBlack);
      PushText("x");
      stage = 2;
    } else if (stage == 2 &&
               row(2).find("Введите значение I") != std::string::npos) {
      PushKey(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
      stage = 3;
    }
  });
  EXPECT_EQ(RunProgram(w, w, w), 255);
  EXPECT_EQ(stage, 3);
  bool caret = false;
  for (int r = 1; r <= 25; ++r) caret = caret || row(r).rfind("^C", 0) == 0;
  EXPECT_TRUE(caret);
}

}  // namespace
