/*
 * Turns an indexed framebuffer into the escape text that puts a picture on a kitty-capable
 * terminal, and builds the escape that takes it away again. Pixels pass through palette lookup and
 * enlargement, then compression, then base64, and are finally cut into escapes. Both functions
 * only return strings, and the shared image id is what ties a deletion to the picture sent
 * earlier.
 */
#include "platform/terminal/graphics_kitty.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/terminal/escape_sequences.h"
#include "plot/pc_palette.h"
#include "record/zlib_stream.h"

namespace {

constexpr std::size_t kChunk = 4096;  // the protocol's limit per escape

void AppendBase64(std::string& out, const std::uint8_t* data, std::size_t n) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const unsigned v = (unsigned{data[i]} << 16) |
                       (unsigned{data[i + 1]} << 8) | unsigned{data[i + 2]};
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte left over gives two characters and "==", two give three and "="; a lone 0xFF becomes
  // "/w==".
  if (i < n) {
    unsigned v = unsigned{data[i]} << 16;
    if (i + 1 < n) v |= unsigned{data[i + 1]} << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
}

}  // namespace

std::string EncodeKitty(const Framebuffer& fb, int scale, int offsetX,
                        int offsetY) {
  // Must come before the cast: a negative scale would turn into a huge unsigned size.
  if (scale < 1) scale = 1;
  const auto s = static_cast<std::size_t>(scale);
  const auto w = static_cast<std::size_t>(fb.width);
  const auto outW = w * s;
  const auto outH = static_cast<std::size_t>(fb.height) * s;

  // RGB rows, each source row repeated `scale` times.
  std::vector<std::uint8_t> rgb(outW * outH * 3);
  std::size_t o = 0;
  for (int y = 0; y < fb.height; ++y) {
    const std::size_t rowStart = o;
    const std::uint8_t* row = &fb.pixels[static_cast<std::size_t>(y) * w];
    for (std::size_t x = 0; x < w; ++x) {
      // The mask keeps the index within the sixteen colours.
      const Rgb& c = kPcPalette[row[x] & 15u];
      for (std::size_t k = 0; k < s; ++k) {
        rgb[o++] = c.r;
        rgb[o++] = c.g;
        rgb[o++] = c.b;
      }
    }
    // The first copy is already written, so k starts at 1; the source ends at or before o, so the
    // ranges never overlap.
    for (std::size_t k = 1; k < s; ++k) {
      std::copy(rgb.begin() + static_cast<std::ptrdiff_t>(rowStart),
                rgb.begin() + static_cast<std::ptrdiff_t>(rowStart + outW * 3),
                rgb.begin() + static_cast<std::ptrdiff_t>(o));
      o += outW * 3;
    }
  }

  const std::vector<std::uint8_t> packed = ZlibStreamOfPixels(rgb, 3, outW * 3);
  const std::size_t packedSize = packed.size();

  std::string b64;
  b64.reserve((packedSize + 2) / 3 * 4);
  AppendBase64(b64, packed.data(), packedSize);

  std::string out;
  out.reserve(b64.size() + b64.size() / kChunk * 16 + 128);
  // The "at == 0" test lets even empty data produce one complete escape. With 10000 characters the
  // escapes start at 0, 4096 and 8192, marked m=1, m=1 and m=0, and the last carries 1808. As
  // kChunk is a multiple of 4, no base64 group is split.
  for (std::size_t at = 0; at < b64.size() || at == 0; at += kChunk) {
    const bool last = at + kChunk >= b64.size();
    out += vt::kApc;
    out += 'G';
    if (at == 0) {
      // q=2: no replies, which would otherwise arrive as keystrokes.
      // C=1: the cursor stays, so an image reaching the bottom row never
      // scrolls the screen.
      out += "a=T,f=24,o=z,q=2,C=1,i=" + std::to_string(kKittyImageId) +
             ",s=" + std::to_string(outW) + ",v=" + std::to_string(outH) + ",";
      if (offsetX > 0) out += "X=" + std::to_string(offsetX) + ",";
      if (offsetY > 0) out += "Y=" + std::to_string(offsetY) + ",";
    }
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
