#pragma once

#include <limits>

// Every expression of the program is evaluated in this one type. It must be
// the 80-bit extended format (64-bit significand); a software type can take
// its place on a platform without one.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must have a 64-bit significand");
