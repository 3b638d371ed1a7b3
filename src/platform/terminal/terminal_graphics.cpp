#include "platform/terminal/terminal_graphics.h"

#include <optional>
#include <string>

#include "platform/terminal/graphics_detect.h"
#include "platform/terminal/graphics_kitty.h"
#include "platform/terminal/graphics_sixel.h"
#include "platform/terminal/graphics_symbols.h"

struct TerminalGraphics::State {
  explicit State(TerminalChannel& c) : channel(c) {}
  TerminalChannel& channel;
  std::optional<GraphicsAbilities> abilities;  // asked once, then kept
  GraphicsLayout layout;
  bool shown = false;  // between enter and leave
  bool drawn = false;  // something of ours is on the screen
  bool stale = true;   // the next present redraws whatever it gets
  Framebuffer lastPixels{0, 0};
  std::vector<SurfaceText> lastTexts;
};

namespace {

bool SameTexts(const std::vector<SurfaceText>& a,
               const std::vector<SurfaceText>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].colour != b[i].colour ||
        a[i].text != b[i].text)
      return false;
  }
  return true;
}

// Cursor hidden, plain attributes and a black screen beneath the picture.
constexpr const char* kClearBlack = "\x1b[?25l\x1b[0;40m\x1b[2J\x1b[H";

}  // namespace

TerminalGraphics::TerminalGraphics(TerminalChannel& channel)
    : state_(std::make_unique<State>(channel)) {}

TerminalGraphics::~TerminalGraphics() = default;

int TerminalGraphics::enter() {
  State& s = *state_;
  if (!s.abilities) s.abilities = DetectGraphics(s.channel);
  s.shown = true;
  s.stale = true;
  s.channel.writeOut(kClearBlack);
  return 0;
}

void TerminalGraphics::present(const Framebuffer& pixels,
                               const std::vector<SurfaceText>& texts) {
  State& s = *state_;
  if (!s.shown) return;
  if (!s.stale && pixels.width == s.lastPixels.width &&
      pixels.height == s.lastPixels.height &&
      pixels.pixels == s.lastPixels.pixels && SameTexts(texts, s.lastTexts))
    return;

  const GraphicsMode before = s.layout.mode;
  const bool wasDrawn = s.drawn;
  s.layout =
      ChooseLayout(*s.abilities, s.channel.size(), pixels.width, pixels.height);
  std::string out;
  // A kitty image lives apart from the cells: it goes before anything
  // else is drawn, and a resize may leave a different picture in its place.
  if (wasDrawn && before == GraphicsMode::Kitty) out += KittyDelete();
  // After a resize the old picture may stand at a different scale or
  // the cells may have rewrapped: start from a black screen.
  if (s.stale && wasDrawn) out += kClearBlack;
  switch (s.layout.mode) {
    case GraphicsMode::Sixel:
      out += "\x1b[H";
      out += EncodeSixel(pixels, s.layout.scale);
      out += "\x1b[H";
      break;
    case GraphicsMode::Kitty:
      out += "\x1b[H";
      out += EncodeKitty(pixels, s.layout.scale);
      break;
    case GraphicsMode::Symbols:
      out += EncodeSymbols(pixels, texts, s.layout.symbols);
      out += "\x1b[H";
      break;
  }
  s.channel.writeOut(out);
  s.drawn = true;
  s.stale = false;
  s.lastPixels = pixels;
  s.lastTexts = texts;
}

void TerminalGraphics::leave() {
  State& s = *state_;
  if (!s.shown) return;
  std::string out;
  if (s.drawn && s.layout.mode == GraphicsMode::Kitty) out += KittyDelete();
  // Erasing the screen takes sixel pixels with the cells they cover.
  out += "\x1b[0m\x1b[2J\x1b[H\x1b[?25h";
  s.channel.writeOut(out);
  s.shown = false;
  s.drawn = false;
  s.stale = true;
  s.lastPixels = Framebuffer{0, 0};
  s.lastTexts.clear();
}

void TerminalGraphics::resized() { state_->stale = true; }
