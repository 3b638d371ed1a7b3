/*
 * Walks the file chunk by chunk, collecting the size, palette and compressed data, and inflates
 * that data only once the end chunk has been reached. The rows are then split into pixels. A
 * failed check at any stage gives an empty result, so a caller never sees half a picture.
 */
#pragma once

// A strict reader of the PNG files the record writes: every chunk's CRC
// checked, 4-bit indexed pixels unpacked to colour numbers.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/framebuffer.h"
#include "plot/pc_palette.h"

// The pixels are numbers from 0 to 15, in the order of the palette's entries, not colours.
struct DecodedPng {
  Framebuffer pixels;
  std::vector<Rgb> palette;
};

// Needs four readable bytes at `at`. The cast stops a byte such as 0x89 from being sign-extended
// over the others.
inline std::uint32_t BigEndianAt(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    v = (v << 8) | static_cast<std::uint8_t>(s[at + i]);
  }
  return v;
}

// Empty when the file is not a well-formed 4-bit indexed PNG without
// interlacing whose rows all use filter 0.
inline std::optional<DecodedPng> DecodePng(std::string_view file) {
  if (file.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) {
    return std::nullopt;
  }
  std::size_t at = 8;
  std::string idat;
  DecodedPng out;
  int width = 0;
  int height = 0;
  bool ended = false;
  while (!ended) {
    // Length, type and CRC take 4 bytes each. A file without IEND runs out of chunks and ends
    // here.
    if (at + 12 > file.size()) return std::nullopt;
    const std::uint32_t length = BigEndianAt(file, at);
    if (at + 12 + length > file.size()) return std::nullopt;
    const std::string_view type = file.substr(at + 4, 4);
    const std::string_view data = file.substr(at + 8, length);
    const auto* crcStart = reinterpret_cast<const Bytef*>(file.data() + at + 4);
    // A chunk's CRC covers its type and data but not its length.
    if (crc32(crc32(0, nullptr, 0), crcStart, length + 4) !=
        BigEndianAt(file, at + 8 + length)) {
      return std::nullopt;
    }
    if (type == "IHDR") {
      if (length != 13 ||
          data.substr(8) != std::string_view("\x04\x03\0\0\0", 5)) {
        return std::nullopt;
      }
      width = static_cast<int>(BigEndianAt(data, 0));
      height = static_cast<int>(BigEndianAt(data, 4));
    } else if (type == "PLTE") {
      for (std::size_t i = 0; i + 3 <= data.size(); i += 3) {
        out.palette.push_back({static_cast<std::uint8_t>(data[i]),
                               static_cast<std::uint8_t>(data[i + 1]),
                               static_cast<std::uint8_t>(data[i + 2])});
      }
    } else if (type == "IDAT") {
      // Several IDAT chunks carry one zlib stream, so they are joined before inflating.
      idat += data;
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  if (at != file.size() || width <= 0 || height <= 0) return std::nullopt;
  // Two pixels share a byte: a width of 321 takes 161, plus one filter byte per row.
  const auto rowBytes = static_cast<std::size_t>((width + 1) / 2);
  std::vector<std::uint8_t> raw((rowBytes + 1) *
                                static_cast<std::size_t>(height));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawSize,
                 reinterpret_cast<const Bytef*>(idat.data()),
                 static_cast<uLong>(idat.size())) != Z_OK ||
      rawSize != raw.size()) {
    return std::nullopt;
  }
  out.pixels = Framebuffer(width, height);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * (rowBytes + 1);
    if (raw[row] != 0) return std::nullopt;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t byte = raw[row + 1 + static_cast<std::size_t>(x / 2)];
      // The left pixel is the high half: 0x5A gives 5, then 10.
      out.pixels.set(
          x, y, static_cast<std::uint8_t>(x % 2 == 0 ? byte >> 4 : byte & 15));
    }
  }
  return out;
}
