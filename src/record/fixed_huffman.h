#pragma once

#include <cstdint>
#include <vector>

// One deflate block (RFC 1951) with the fixed Huffman codes, marked as the
// stream's last, appended to `out`: the literals and matches a matcher
// chose, then finish(). The codes are the standard's own, so every
// inflater reads the block without a table of ours.
class FixedHuffmanBlock {
 public:
  explicit FixedHuffmanBlock(std::vector<std::uint8_t>& out);
  void literal(unsigned byte);
  // A repeat of `length` bytes (3..258) from `distance` back (1..32768).
  void match(unsigned length, unsigned distance);
  // The end-of-block code, then the last byte filled up.
  void finish();

 private:
  void put(unsigned value, int count);   // low bits first
  void code(unsigned value, int count);  // Huffman codes: high bit first
  void symbol(unsigned v);

  std::vector<std::uint8_t>& out_;
  std::uint64_t acc_ = 0;
  int bits_ = 0;
};
