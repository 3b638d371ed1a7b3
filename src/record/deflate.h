#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// `data` as raw deflate (RFC 1951, as a ZIP archive holds its files): one
// fixed-Huffman block whose matches are found through chains of 3-byte
// hashes over the whole 32 K window. That suits text and markup, whose
// repeats lie anywhere behind; pictures have ZlibStreamOfPixels.
std::vector<std::uint8_t> Deflate(std::string_view data);
