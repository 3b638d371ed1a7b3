#pragma once

#include <cstddef>
#include <cstdint>

// The checks the PNG, zlib and ZIP formats carry. Each continues from
// `previous`, the value of the bytes before (the default for none).
std::uint32_t Crc32(const std::uint8_t* data, std::size_t n,
                    std::uint32_t previous = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t n,
                      std::uint32_t previous = 1);
