#pragma once

#include <array>
#include <cstdint>

// The 8 x 8 bitmap font of the graphics surface: 256 code-page-866 glyphs,
// 8 rows each, the top row first, the most significant bit leftmost.
extern const std::array<std::array<std::uint8_t, 8>, 256> kFont8x8;
