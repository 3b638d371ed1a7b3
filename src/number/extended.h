#pragma once

#include <cfloat>
#include <string_view>

#include "number/soft_extended.h"

// Every expression of the program is evaluated in this one type, the 80-bit
// extended format (64-bit significand, 15-bit exponent). It is the
// compiler's long double where that is this format, and the software type
// elsewhere (and wherever BANDGAP_SOFT_EXTENDED is set, to test one against
// the other). The functions below are the program's one spelling of what
// the expressions need beyond arithmetic, for either type.
#if defined(BANDGAP_SOFT_EXTENDED) || LDBL_MANT_DIG != 64 || \
    LDBL_MAX_EXP != 16384
#define BANDGAP_EXTENDED_IS_SOFT 1
using Extended = SoftExtended;

// digits (no leading zero) times 10^power, rounded to nearest.
inline Extended DecimalToExtended(std::string_view digits, int power) {
  return DecimalToSoftExtended(digits, power);
}
#else
#include <cmath>

using Extended = long double;

inline Extended Ln(Extended x) { return std::log(x); }
inline Extended Exp(Extended x) { return std::exp(x); }
inline Extended Abs(Extended x) { return std::fabs(x); }
inline Extended Floor(Extended x) { return std::floor(x); }
inline Extended LdExp(Extended x, int n) { return std::ldexp(x, n); }
inline Extended FrExp(Extended x, int* e) { return std::frexp(x, e); }
inline bool IsNan(Extended x) { return std::isnan(x); }
inline bool IsFinite(Extended x) { return std::isfinite(x); }
inline bool SignBit(Extended x) { return std::signbit(x); }
Extended DecimalToExtended(std::string_view digits, int power);
#endif

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must have a 64-bit significand");
