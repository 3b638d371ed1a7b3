#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// `data` as a zlib stream of one fixed-Huffman deflate block whose only
// matches repeat the pixel before (`pixelBytes` back) or the row above
// (`rowBytes` back). That is all a picture of black with thin lines needs,
// and it runs several times faster than a general matcher. Any inflater
// reads it.
std::vector<std::uint8_t> ZlibStreamOfPixels(
    const std::vector<std::uint8_t>& data, std::size_t pixelBytes,
    std::size_t rowBytes);
