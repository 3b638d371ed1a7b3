#include "number/extended.h"

#ifndef BANDGAP_EXTENDED_IS_SOFT
#include <cstdlib>
#include <string>

Extended DecimalToExtended(std::string_view digits, int power) {
  // Plain digits and an exponent only: no point or sign for the C
  // library's locale to read differently, and it rounds to nearest.
  std::string canonical(digits);
  canonical += 'e';
  canonical += std::to_string(power);
  return std::strtold(canonical.c_str(), nullptr);
}
#endif
