#include "platform/common/png_image.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/common/pc_palette.h"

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
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
  const uLong crc =
      crc32(crc32(0, nullptr, 0), bytes, static_cast<uInt>(out.size() - start));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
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

  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  // Run-length matching: the picture is long runs of one colour, and it
  // finds them several times faster than the general matcher.
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE) !=
      Z_OK) {
    throw std::runtime_error("cannot start compressing the picture");
  }
  z.next_in = raw.data();
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = static_cast<uInt>(packed.size());
  const int result = deflate(&z, Z_FINISH);
  packedSize = z.total_out;
  deflateEnd(&z);
  if (result != Z_STREAM_END) {
    throw std::runtime_error("cannot compress the picture");
  }
  packed.resize(packedSize);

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
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}
