#include "platform/terminal/graphics_kitty.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/terminal/base64.h"
#include "platform/terminal/escape_sequences.h"
#include "plot/pc_palette.h"
#include "record/zlib_stream.h"

namespace {

constexpr std::size_t kChunk = 4096;  // the protocol's limit per escape

// A one-pixel image the terminal checks but does not keep: a terminal with
// the protocol answers "OK" for its id.
constexpr std::string_view kQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

void Read(const TerminalReply& reply, PixelSupport& support) {
  if (reply.kind == '_' && reply.body.starts_with("G") &&
      Contains(reply.body, "i=31") && Contains(reply.body, ";OK"))
    support.available = true;
}

bool KnownByName(TerminalChannel& channel) {
  const std::string program = channel.environment("TERM_PROGRAM");
  return !channel.environment("KITTY_WINDOW_ID").empty() ||
         channel.environment("TERM") == "xterm-kitty" || program == "WezTerm" ||
         program == "ghostty";
}

// RGB rows, each pixel `scale` times and each row `scale` times.
std::vector<std::uint8_t> ScaledRgb(const Framebuffer& fb, std::size_t scale) {
  const auto w = static_cast<std::size_t>(fb.width);
  const std::size_t rowBytes = w * scale * 3;
  std::vector<std::uint8_t> rgb(rowBytes * static_cast<std::size_t>(fb.height) *
                                scale);
  std::size_t o = 0;
  for (int y = 0; y < fb.height; ++y) {
    const std::size_t rowStart = o;
    const std::uint8_t* row = &fb.pixels[static_cast<std::size_t>(y) * w];
    for (std::size_t x = 0; x < w; ++x) {
      const Rgb& c = kPcPalette[row[x] & 15u];
      for (std::size_t k = 0; k < scale; ++k) {
        rgb[o++] = c.r;
        rgb[o++] = c.g;
        rgb[o++] = c.b;
      }
    }
    for (std::size_t k = 1; k < scale; ++k) {
      std::copy(rgb.begin() + static_cast<std::ptrdiff_t>(rowStart),
                rgb.begin() + static_cast<std::ptrdiff_t>(rowStart + rowBytes),
                rgb.begin() + static_cast<std::ptrdiff_t>(o));
      o += rowBytes;
    }
  }
  return rgb;
}

// The keys of the first chunk: what the picture is and where it goes.
std::string FirstKeys(std::size_t width, std::size_t height, int offsetX,
                      int offsetY) {
  // q=2: no replies, which would otherwise arrive as keystrokes.
  // C=1: the cursor stays, so an image reaching the bottom row never
  // scrolls the screen.
  std::string keys = "a=T,f=24,o=z,q=2,C=1,i=" + std::to_string(kKittyImageId) +
                     ",s=" + std::to_string(width) +
                     ",v=" + std::to_string(height) + ",";
  if (offsetX > 0) keys += "X=" + std::to_string(offsetX) + ",";
  if (offsetY > 0) keys += "Y=" + std::to_string(offsetY) + ",";
  return keys;
}

}  // namespace

const PixelProtocol kKittyPixels = {
    GraphicsMode::Kitty, kQuery, Read, KnownByName, EncodeKitty, KittyDelete};

std::string EncodeKitty(const Framebuffer& fb, int scale, int offsetX,
                        int offsetY) {
  const auto s = static_cast<std::size_t>(std::max(scale, 1));
  const std::size_t width = static_cast<std::size_t>(fb.width) * s;
  const std::size_t height = static_cast<std::size_t>(fb.height) * s;
  const std::vector<std::uint8_t> packed =
      ZlibStreamOfPixels(ScaledRgb(fb, s), 3, width * 3);
  std::string b64;
  AppendBase64(b64, packed.data(), packed.size());

  std::string out;
  out.reserve(b64.size() + b64.size() / kChunk * 16 + 128);
  for (std::size_t at = 0; at < b64.size() || at == 0; at += kChunk) {
    const bool last = at + kChunk >= b64.size();
    out += vt::kApc;
    out += 'G';
    if (at == 0) out += FirstKeys(width, height, offsetX, offsetY);
    out += last ? "m=0;" : "m=1;";
    out.append(b64, at, kChunk);
    out += vt::kSt;
    if (last) break;
  }
  return out;
}

std::string KittyDelete() {
  return std::string(vt::kApc) +
         "Ga=d,d=I,q=2,i=" + std::to_string(kKittyImageId) +
         std::string(vt::kSt);
}
