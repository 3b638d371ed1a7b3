#include "platform/terminal/terminal_graphics.h"

#include <cstdint>
#include <new>
#include <string>

#include "platform/terminal/escape_sequences.h"
#include "platform/terminal/graphics_symbols.h"

struct TerminalGraphics::State {
  explicit State(TerminalChannel& c) : channel(c) {}
  TerminalChannel& channel;
  GraphicsAbilities abilities;
  GraphicsLayout layout;
  bool shown = false;  // between enter and leave
  bool drawn = false;  // something of ours is on the screen
  bool stale = true;   // the next present redraws whatever it gets
  // What was drawn last: the surface at its revision, and its texts.
  const Framebuffer* lastSurface = nullptr;
  std::uint64_t lastRevision = 0;
  std::vector<SurfaceText> lastTexts;
};

namespace {

// Cursor hidden, plain attributes and a black screen beneath the picture.
std::string ClearBlack(const GraphicsAbilities& abilities) {
  std::string out(vt::kHideCursor);
  out += BlackBackground(abilities.colours.depth);
  out += vt::kEraseScreen;
  out += vt::kCursorHome;
  return out;
}

const PixelProtocol* ProtocolOf(GraphicsMode mode) {
  const std::size_t i = PixelProtocolIndex(mode);
  return i < kPixelProtocolCount ? PixelProtocols()[i] : nullptr;
}

// What takes down a picture shown in `mode` beyond an erase.
std::string TakeDown(GraphicsMode mode) {
  const PixelProtocol* protocol = ProtocolOf(mode);
  return protocol != nullptr ? protocol->takeDown() : std::string();
}

// The picture in the mode the layout chose, the cursor home after it.
std::string Encode(const GraphicsLayout& layout, const Framebuffer& pixels,
                   const std::vector<SurfaceText>& texts) {
  std::string out;
  const PicturePlace& place = layout.place;
  if (const PixelProtocol* protocol = ProtocolOf(layout.mode)) {
    vt::AppendCursorTo(out, place.column, place.row);
    out += protocol->encode(pixels, layout.scale, place.offsetX, place.offsetY);
  } else {
    out += EncodeSymbols(pixels, texts, layout.symbols);
  }
  out += vt::kCursorHome;
  return out;
}

}  // namespace

TerminalGraphics::TerminalGraphics(TerminalChannel& channel)
    : state_(std::make_unique<State>(channel)) {}

TerminalGraphics::~TerminalGraphics() = default;

int TerminalGraphics::enter(const GraphicsAbilities& abilities) {
  State& s = *state_;
  s.abilities = abilities;
  s.shown = true;
  s.stale = true;
  s.channel.writeOut(ClearBlack(s.abilities));
  return 0;
}

GraphicsMode TerminalGraphics::mayShowPictureIn() const {
  // Whatever the size of the window makes of it, a picture is only ever
  // shown in the preferred protocol the terminal has.
  if (!state_->shown) return GraphicsMode::Symbols;
  const auto& protocols = PixelProtocols();
  for (std::size_t i = 0; i < protocols.size(); ++i) {
    if (state_->abilities.pixels[i].available) return protocols[i]->mode;
  }
  return GraphicsMode::Symbols;
}

void TerminalGraphics::present(const Framebuffer& pixels,
                               const std::vector<SurfaceText>& texts) {
  State& s = *state_;
  if (!s.shown) return;
  // The surface's revision tells a change at once: a key read at the plot
  // costs no copy and no comparison of its pixels.
  if (!s.stale && &pixels == s.lastSurface &&
      pixels.revision == s.lastRevision && texts == s.lastTexts)
    return;

  const GraphicsMode before = s.layout.mode;
  const bool wasDrawn = s.drawn;
  s.layout =
      ChooseLayout(s.abilities, s.channel.size(), pixels.width, pixels.height);
  std::string out;
  // A picture that lives apart from the cells goes before anything else is
  // drawn, and a resize may leave a different picture in its place.
  if (wasDrawn) out += TakeDown(before);
  // After a resize the old picture may stand at a different scale or
  // the cells may have rewrapped: start from a black screen.
  if (s.stale && wasDrawn) out += ClearBlack(s.abilities);
  try {
    out += Encode(s.layout, pixels, texts);
  } catch (const std::bad_alloc&) {
    // No memory for the pixels at this scale: the symbols need little.
    s.layout.mode = GraphicsMode::Symbols;
    out += Encode(s.layout, pixels, texts);
  }
  s.channel.writeOut(out);
  s.drawn = true;
  s.stale = false;
  s.lastSurface = &pixels;
  s.lastRevision = pixels.revision;
  s.lastTexts = texts;
}

void TerminalGraphics::leave() {
  State& s = *state_;
  if (!s.shown) return;
  std::string out;
  if (s.drawn) out += TakeDown(s.layout.mode);
  // Erasing the screen takes sixel pixels with the cells they cover; the
  // text screens are painted on black.
  out += BlackBackground(s.abilities.colours.depth);
  out += vt::kEraseScreen;
  out += vt::kCursorHome;
  out += vt::kShowCursor;
  s.channel.writeOut(out);
  s.shown = false;
  s.drawn = false;
  s.stale = true;
  s.lastSurface = nullptr;
  s.lastTexts.clear();
}

void TerminalGraphics::resized() { state_->stale = true; }
