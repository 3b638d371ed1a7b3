// Arbitrary operands for the software extended type against the x87's own
// long double: one selector byte, then two 10-byte values (significand
// first, then sign and exponent, as x86 lays them out). Every arithmetic
// operation, comparison and conversion must give the same bits; bytes
// that are not a canonical encoding are left to the x87 alone.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "number/soft_extended.h"

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
namespace {
struct Pair {
  long double native;
  SoftExtended soft;
};

bool Read(const std::uint8_t* p, Pair& out) {
  std::uint64_t sig = 0;
  std::uint16_t se = 0;
  std::memcpy(&sig, p, 8);
  std::memcpy(&se, p + 8, 2);
  const bool integerBit = (sig >> 63) != 0;
  if (integerBit != ((se & 0x7FFF) != 0)) return false;  // not canonical
  out.native = 0;
  std::memcpy(&out.native, p, 10);
  out.soft = SoftExtended::fromBits(se, sig);
  return true;
}

void Check(long double native, SoftExtended soft) {
  std::uint64_t sig = 0;
  std::uint16_t se = 0;
  std::memcpy(&sig, &native, 8);
  std::memcpy(&se, reinterpret_cast<const char*>(&native) + 8, 2);
  if (sig != soft.significand() || se != soft.signAndExponent()) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 21) {
    // Short inputs are decimal digits and a power of ten instead.
    if (size < 2) return 0;
    std::string digits;
    for (std::size_t i = 1; i < size; ++i) {
      digits += static_cast<char>('0' + data[i] % 10);
    }
    const std::size_t lead = digits.find_first_not_of('0');
    if (lead == std::string::npos) return 0;
    digits.erase(0, lead);
    const int power = static_cast<int>(data[0]) - 160;
    const std::string text = digits + "e" + std::to_string(power);
    Check(std::strtold(text.c_str(), nullptr),
          DecimalToSoftExtended(digits, power));
    return 0;
  }
  Pair a{};
  Pair b{};
  if (!Read(data + 1, a) || !Read(data + 11, b)) return 0;
  switch (data[0] % 8) {
    case 0:
      Check(a.native + b.native, a.soft + b.soft);
      break;
    case 1:
      Check(a.native - b.native, a.soft - b.soft);
      break;
    case 2:
      Check(a.native * b.native, a.soft * b.soft);
      break;
    case 3:
      Check(a.native / b.native, a.soft / b.soft);
      break;
    case 4:
      if ((a.native < b.native) != (a.soft < b.soft) ||
          (a.native == b.native) != (a.soft == b.soft) ||
          (a.native <= b.native) != (a.soft <= b.soft)) {
        std::abort();
      }
      break;
    case 5:
      if (!std::isnan(a.native)) Check(std::floor(a.native), Floor(a.soft));
      Check(-a.native, -a.soft);
      break;
    case 6:
      if (std::isfinite(a.native) && std::fabs(a.native) < 0x1p63L &&
          static_cast<std::int64_t>(a.native) !=
              static_cast<std::int64_t>(a.soft)) {
        std::abort();
      }
      break;
    default: {
      const int n = static_cast<int>(data[11]) - 128;
      Check(std::ldexp(a.native, n), LdExp(a.soft, n));
    }
  }
  return 0;
}
#else
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) {
  return 0;
}
#endif
