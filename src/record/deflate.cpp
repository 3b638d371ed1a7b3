/*
 * Greedy matching: at each position the earlier places with the same hash are tried from the
 * nearest back, and the longest match of three bytes or more, or else one literal, goes to the
 * FixedHuffmanBlock. A place enters the chains only once the output has passed it, so a search
 * meets earlier places only.
 */
#include "record/deflate.h"

#include <algorithm>
#include <cstddef>

#include "record/fixed_huffman.h"

namespace {

constexpr std::size_t kWindow = 32768;
constexpr std::size_t kMaxLength = 258;
constexpr std::size_t kMinLength = 3;
constexpr int kHashBits = 15;
// How many earlier places with the same hash are tried: enough for the
// record's tables, whose repeats are near, and a bound on a hostile input.
constexpr int kChainTries = 64;

std::size_t Hash(const unsigned char* p) {
  const std::uint32_t v = (static_cast<std::uint32_t>(p[0]) << 16) |
                          (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
  // The product wraps at 32 bits; its top 15 bits give 0..32767, an index that fits head.
  return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

std::vector<std::uint8_t> Deflate(std::string_view text) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // The latest place of each hash, and for each place the one before.
  std::vector<std::size_t> head(std::size_t{1} << kHashBits, kNone);
  std::vector<std::size_t> previous(n, kNone);
  const auto insert = [&](std::size_t at) {
    // The last two places have no three bytes to hash.
    if (at + kMinLength > n) return;
    const std::size_t h = Hash(data + at);
    previous[at] = head[h];
    head[h] = at;
  };

  std::vector<std::uint8_t> out;
  out.reserve(n / 2 + 16);
  FixedHuffmanBlock block(out);
  std::size_t i = 0;
  while (i < n) {
    const std::size_t limit = std::min(kMaxLength, n - i);
    std::size_t best = 0;
    std::size_t bestDistance = 0;
    if (limit >= kMinLength) {
      std::size_t at = head[Hash(data + i)];
      // Places along a chain only decrease, so the first one beyond the window ends the search.
      for (int tries = 0;
           tries < kChainTries && at != kNone && i - at <= kWindow;
           ++tries, at = previous[at]) {
        std::size_t length = 0;
        // A match may run into the bytes it produces: "aaaa" becomes one literal, then length 3 at
        // distance 1.
        while (length < limit && data[at + length] == data[i + length])
          ++length;
        if (length > best) {
          best = length;
          bestDistance = i - at;
          if (best == limit) break;
        }
      }
    }
    if (best >= kMinLength) {
      block.match(static_cast<unsigned>(best),
                  static_cast<unsigned>(bestDistance));
      for (std::size_t k = 0; k < best; ++k) insert(i + k);
      i += best;
    } else {
      block.literal(data[i]);
      insert(i);
      ++i;
    }
  }
  block.finish();
  return out;
}
