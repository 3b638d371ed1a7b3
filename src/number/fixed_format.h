#pragma once

#include <string>

#include "number/real_value.h"

// Fixed-point text of x: rounded to 18 significant digits, then to
// `decimals` decimals (halves away from zero); a minus sign if x is
// negative, the integer digits (0 if none), a point and the decimals,
// right-aligned in `width` characters (a longer text is returned whole).
std::string FixedFormat(const RealValue& x, int width, int decimals);
