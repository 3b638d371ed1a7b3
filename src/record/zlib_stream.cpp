/*
 * Compresses bytes in one greedy pass. At each position the longer of two candidate matches goes
 * out through Match, or the byte itself through Literal when neither is long enough. Both write
 * through one BitWriter, which holds the bits not yet filling a byte, so calls must come in stream
 * order and flush() must precede the checksum.
 */
#include "record/zlib_stream.h"

#include <algorithm>
#include <cstring>

#include "record/checksums.h"

namespace {

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void put(unsigned value, int count) {  // low bits first
    // Fewer than 8 bits are left over between calls, so the 64-bit accumulator has ample room for
    // the next value.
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
    // Pads with zero bits to a whole byte, because the checksum after the block starts on a byte
    // boundary.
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
  // Takes the largest base not above the length; the rest goes into extra bits. Length 20 gives
  // base 19, symbol 269 and the value 1 in 2 bits.
  unsigned l = 28;
  while (kLengthBase[l] > length) --l;
  Literal(w, 257 + l);
  w.put(length - kLengthBase[l], kLengthExtra[l]);
  // Same search: distance 321 gives code 16 (base 257) and 64 in 7 bits.
  unsigned d = 29;
  while (kDistBase[d] > distance) --d;
  w.code(d, 5);
  w.put(distance - kDistBase[d], kDistExtra[d]);
}

}  // namespace

std::vector<std::uint8_t> ZlibStreamOfPixels(
    const std::vector<std::uint8_t>& data, std::size_t pixelBytes,
    std::size_t rowBytes) {
  std::vector<std::uint8_t> out;
  out.reserve(data.size() / 64 + 64);
  out.push_back(0x78);  // deflate, 32 K window
  // The two header bytes, read as one big-endian number, must divide by 31: 0x7801 is 30721 = 31 *
  // 991.
  out.push_back(0x01);  // check bits for the header, fastest level
  BitWriter w(out);
  w.put(1, 1);  // the last block
  w.put(1, 2);  // fixed Huffman codes
  const std::size_t n = data.size();
  // A row above farther back than the window allows cannot be referred to.
  const bool rowMatches = rowBytes <= 32768;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t limit = std::min<std::size_t>(258, n - i);
    std::size_t best = 0, bestDistance = 0;
    for (std::size_t distance : {pixelBytes, rowBytes}) {
      if (best == limit) break;  // nothing can beat a full-length match
      // A match may not reach back before the first byte.
      if (distance > i || (distance == rowBytes && !rowMatches)) continue;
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
      // On a tie the pixel distance, tried first, stays.
      if (len > best) {
        best = len;
        bestDistance = distance;
      }
    }
    // Deflate has no match shorter than 3, and the search in Match relies on that to stop at its
    // first base.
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
  // Taken over the uncompressed data and stored high byte first, unlike the bit stream before it.
  const std::uint32_t check = Adler32(data.data(), n);
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(check >> shift));
  return out;
}
