/*
 * Packs a block's symbols into bytes. Bits collect in acc_ from the low end, and put() moves each
 * full byte to out_, so up to seven bits stay behind between calls. The constructor writes the
 * block's header and finish() flushes the rest, so finish() has to be the last call.
 */
#include "record/fixed_huffman.h"

FixedHuffmanBlock::FixedHuffmanBlock(std::vector<std::uint8_t>& out)
    : out_(out) {
  put(1, 1);  // the last block
  put(1, 2);  // fixed Huffman codes
}

void FixedHuffmanBlock::put(unsigned value, int count) {
  acc_ |= static_cast<std::uint64_t>(value) << bits_;
  bits_ += count;
  while (bits_ >= 8) {
    out_.push_back(static_cast<std::uint8_t>(acc_));
    acc_ >>= 8;
    bits_ -= 8;
  }
}

void FixedHuffmanBlock::code(unsigned value, int count) {
  unsigned r = 0;
  // Reverses the code, since put() sends the low bit first: 00110000 goes in as 00001100.
  for (int i = 0; i < count; ++i) r |= ((value >> i) & 1u) << (count - 1 - i);
  put(r, count);
}

void FixedHuffmanBlock::symbol(unsigned v) {
  if (v < 144)
    code(0x30 + v, 8);
  else if (v < 256)
    code(0x190 + v - 144, 9);
  else if (v < 280)
    code(v - 256, 7);
  else
    code(0xC0 + v - 280, 8);
}

void FixedHuffmanBlock::literal(unsigned byte) { symbol(byte); }

void FixedHuffmanBlock::match(unsigned length, unsigned distance) {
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
  // The search runs down from the top, so 258 gets its own symbol without extra bits. Length 20
  // stops at base 19, giving symbol 269 and the remainder 1 in two bits. A length below 3 would
  // run off the table.
  unsigned l = 28;
  while (kLengthBase[l] > length) --l;
  symbol(257 + l);
  put(length - kLengthBase[l], kLengthExtra[l]);
  unsigned d = 29;
  while (kDistBase[d] > distance) --d;
  code(d, 5);
  put(distance - kDistBase[d], kDistExtra[d]);
}

void FixedHuffmanBlock::finish() {
  symbol(256);
  // Zero bits fill the last byte; a block ending on a byte boundary needs none.
  if (bits_ > 0) put(0, 8 - bits_);
}
