#include "platform/terminal/graphics_kitty.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/common/pc_palette.h"
#include "platform/terminal/escape_sequences.h"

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
  if (i < n) {
    unsigned v = unsigned{data[i]} << 16;
    if (i + 1 < n) v |= unsigned{data[i + 1]} << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
}

// A zlib stream of one fixed-Huffman deflate block whose only matches
// repeat the pixel before (distance 3) or the row above (`stride`). That
// is all a picture of black with thin lines needs, and it runs several
// times faster than a general matcher over the same megabyte.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void put(unsigned value, int count) {  // low bits first
    acc_ |= static_cast<std::uint64_t>(value) << bits_;
    bits_ += count;
    while (bits_ >= 8) {
      out_.push_back(static_cast<std::uint8_t>(acc_));
      acc_ >>= 8;
      bits_ -= 8;
    }
  }
  // Huffman codes go most significant bit first.
  void code(unsigned value, int count) {
    unsigned r = 0;
    for (int i = 0; i < count; ++i) r |= ((value >> i) & 1u) << (count - 1 - i);
    put(r, count);
  }
  void flush() {
    if (bits_ > 0) put(0, 8 - bits_);
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t acc_ = 0;
  int bits_ = 0;
};

void Literal(BitWriter& w, unsigned v) {
  if (v < 144)
    w.code(0x30 + v, 8);
  else if (v < 256)
    w.code(0x190 + v - 144, 9);
  else if (v < 280)
    w.code(v - 256, 7);
  else
    w.code(0xC0 + v - 280, 8);
}

void Match(BitWriter& w, unsigned length, unsigned distance) {
  static constexpr unsigned kLengthBase[29] = {
      3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
                                           1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                           4, 4, 4, 4, 5, 5, 5, 5, 0};
  static constexpr unsigned kDistBase[30] = {
      1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
      33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
      1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  static constexpr int kDistExtra[30] = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                         4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
  unsigned l = 28;
  while (kLengthBase[l] > length) --l;
  Literal(w, 257 + l);
  w.put(length - kLengthBase[l], kLengthExtra[l]);
  unsigned d = 29;
  while (kDistBase[d] > distance) --d;
  w.code(d, 5);
  w.put(distance - kDistBase[d], kDistExtra[d]);
}

std::vector<std::uint8_t> PackPixels(const std::vector<std::uint8_t>& data,
                                     std::size_t stride) {
  std::vector<std::uint8_t> out;
  out.reserve(data.size() / 64 + 64);
  out.push_back(0x78);  // deflate, 32 K window
  out.push_back(0x01);  // check bits for the header, fastest level
  BitWriter w(out);
  w.put(1, 1);  // the last block
  w.put(1, 2);  // fixed Huffman codes
  const std::size_t n = data.size();
  // A row above farther back than the window allows cannot be referred to.
  const bool rowMatches = stride <= 32768;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t limit = std::min<std::size_t>(258, n - i);
    std::size_t best = 0, bestDistance = 0;
    for (std::size_t distance : {std::size_t{3}, stride}) {
      if (best == limit) break;  // nothing can beat a full-length match
      if (distance > i || (distance == stride && !rowMatches)) continue;
      const std::uint8_t* a = &data[i];
      const std::uint8_t* b = a - distance;
      std::size_t len = 0;
      // Eight bytes at a time through the long runs, then byte by byte.
      while (len + 8 <= limit) {
        std::uint64_t x, y;
        std::memcpy(&x, a + len, 8);
        std::memcpy(&y, b + len, 8);
        if (x != y) break;
        len += 8;
      }
      while (len < limit && a[len] == b[len]) ++len;
      if (len > best) {
        best = len;
        bestDistance = distance;
      }
    }
    if (best >= 3) {
      Match(w, static_cast<unsigned>(best),
            static_cast<unsigned>(bestDistance));
      i += best;
    } else {
      Literal(w, data[i]);
      ++i;
    }
  }
  Literal(w, 256);  // end of block
  w.flush();
  const auto check = static_cast<std::uint32_t>(
      adler32(adler32(0, nullptr, 0), data.data(), static_cast<uInt>(n)));
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(check >> shift));
  return out;
}

}  // namespace

std::string EncodeKitty(const Framebuffer& fb, int scale, int offsetX,
                        int offsetY) {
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
      const Rgb& c = kPcPalette[row[x] & 15u];
      for (std::size_t k = 0; k < s; ++k) {
        rgb[o++] = c.r;
        rgb[o++] = c.g;
        rgb[o++] = c.b;
      }
    }
    for (std::size_t k = 1; k < s; ++k) {
      std::copy(rgb.begin() + static_cast<std::ptrdiff_t>(rowStart),
                rgb.begin() + static_cast<std::ptrdiff_t>(rowStart + outW * 3),
                rgb.begin() + static_cast<std::ptrdiff_t>(o));
      o += outW * 3;
    }
  }

  const std::vector<std::uint8_t> packed = PackPixels(rgb, outW * 3);
  const std::size_t packedSize = packed.size();

  std::string b64;
  b64.reserve((packedSize + 2) / 3 * 4);
  AppendBase64(b64, packed.data(), packedSize);

  std::string out;
  out.reserve(b64.size() + b64.size() / kChunk * 16 + 128);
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
