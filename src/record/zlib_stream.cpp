#include "record/zlib_stream.h"

#include <algorithm>
#include <cstring>

#include "record/checksums.h"
#include "record/fixed_huffman.h"

std::vector<std::uint8_t> ZlibStreamOfPixels(
    const std::vector<std::uint8_t>& data, std::size_t pixelBytes,
    std::size_t rowBytes) {
  std::vector<std::uint8_t> out;
  out.reserve(data.size() / 64 + 64);
  out.push_back(0x78);  // deflate, 32 K window
  out.push_back(0x01);  // check bits for the header, fastest level
  FixedHuffmanBlock block(out);
  const std::size_t n = data.size();
  // A row above farther back than the window allows cannot be referred to.
  const bool rowMatches = rowBytes <= 32768;
  std::size_t i = 0;
  while (i < n) {
    const std::size_t limit = std::min<std::size_t>(258, n - i);
    std::size_t best = 0, bestDistance = 0;
    for (std::size_t distance : {pixelBytes, rowBytes}) {
      if (best == limit) break;  // nothing can beat a full-length match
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
      if (len > best) {
        best = len;
        bestDistance = distance;
      }
    }
    if (best >= 3) {
      block.match(static_cast<unsigned>(best),
                  static_cast<unsigned>(bestDistance));
      i += best;
    } else {
      block.literal(data[i]);
      ++i;
    }
  }
  block.finish();
  const std::uint32_t check = Adler32(data.data(), n);
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(check >> shift));
  return out;
}
