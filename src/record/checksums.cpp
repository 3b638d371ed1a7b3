/*
 * Computes CRC-32 a byte per step through a table built at compile time, and Adler-32 as two sums
 * packed in one word, with the modulo put off to the end of each block.
 */
#include "record/checksums.h"

#include <array>

namespace {

// The reflected CRC-32 of ISO 3309, one table entry per byte value.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t n,
                    std::uint32_t previous) {
  // Undoes the previous call's final inversion, so split input gives the same CRC as whole; 0
  // becomes the all-ones start.
  std::uint32_t c = previous ^ 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c = kCrcTable[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
  }
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t n,
                      std::uint32_t previous) {
  constexpr std::uint32_t kBase = 65521;
  // 5552 bytes is the most that can be summed before the sums overflow.
  constexpr std::size_t kBlock = 5552;
  std::uint32_t a = previous & 0xFFFFu;
  std::uint32_t b = previous >> 16;
  while (n > 0) {
    const std::size_t block = n < kBlock ? n : kBlock;
    for (std::size_t i = 0; i < block; ++i) {
      a += data[i];
      b += a;
    }
    // Brings both sums below 65521, so the next block cannot overflow and each fits its 16 bits.
    a %= kBase;
    b %= kBase;
    data += block;
    n -= block;
  }
  return (b << 16) | a;
}
