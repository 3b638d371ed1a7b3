#pragma once

#include <array>
#include <cstdint>

// The 8 x 16 font of the window's text screen: 256 code-page-866 glyphs,
// 16 rows each, the top row first, the most significant bit leftmost.
extern const std::array<std::array<std::uint8_t, 16>, 256> kFont8x16;
