#pragma once

#include <optional>
#include <string_view>

#include "number/real_value.h"

// Converts one typed word: an optional sign, digits, an optional point and
// digits, an optional exponent (E or e, optional sign, -4998..4998); a digit
// or the point before the exponent, and the whole word used. The value is
// built in extended precision and stored as a RealValue. Empty when the
// word is not a number, or its magnitude lies above the largest RealValue.
std::optional<RealValue> ConvertNumberToken(std::string_view token);
