#include "record/png_image.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "plot/pc_palette.h"
#include "record/checksums.h"
#include "record/zlib_stream.h"

namespace {

void PutBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += static_cast<char>((v >> shift) & 0xFFu);
  }
}

// Length, type, data and the CRC over type and data.
void PutChunk(std::string& out, std::string_view type, std::string_view data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out += type;
  out += data;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(out.data() + start);
  PutBigEndian(out, Crc32(bytes, out.size() - start));
}

}  // namespace

std::string EncodePng(const Framebuffer& fb) {
  const auto width = static_cast<std::size_t>(fb.width);
  const auto height = static_cast<std::size_t>(fb.height);
  const std::size_t rowBytes = (width + 1) / 2;

  // Each row: filter type 0 (none), then two pixels a byte, left one high.
  std::vector<std::uint8_t> raw((rowBytes + 1) * height, 0);
  std::size_t o = 0;
  for (std::size_t y = 0; y < height; ++y) {
    raw[o++] = 0;
    const std::uint8_t* row = &fb.pixels[y * width];
    for (std::size_t x = 0; x < width; x += 2) {
      const unsigned left = row[x] & 15u;
      const unsigned right = x + 1 < width ? row[x + 1] & 15u : 0u;
      raw[o++] = static_cast<std::uint8_t>((left << 4) | right);
    }
  }

  // Each row repeats the byte before it or the row above nearly everywhere.
  const std::vector<std::uint8_t> packed =
      ZlibStreamOfPixels(raw, 1, rowBytes + 1);

  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header += '\x04';                // bits per pixel
  header += '\x03';                // indexed colour
  header += std::string(3, '\0');  // deflate, adaptive filters, no interlace

  std::string palette;
  for (const Rgb& c : kPcPalette) {
    palette += static_cast<char>(c.r);
    palette += static_cast<char>(c.g);
    palette += static_cast<char>(c.b);
  }

  std::string out = "\x89PNG\r\n\x1a\n";
  PutChunk(out, "IHDR", header);
  PutChunk(out, "PLTE", palette);
  PutChunk(out, "IDAT",
           std::string_view(reinterpret_cast<const char*>(packed.data()),
                            packed.size()));
  PutChunk(out, "IEND", {});
  return out;
}
