/*
 * Checks the kitty graphics sequences by undoing them step by step. SplitChunks cuts the encoder's
 * output into control keys and payloads, Base64Decode turns the joined payloads back into bytes,
 * and zlib inflates those to RGB, which is compared with the framebuffer's palette colours. The
 * same helpers serve the tests of the cell offset, of very short data and of the delete command.
 */
#include "platform/terminal/graphics_kitty.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "plot/pc_palette.h"

namespace {

// One escape sequence: the control keys before the semicolon, and the payload after it, still in
// base64.
struct Chunk {
  std::map<std::string, std::string> keys;
  std::string payload;
};

std::vector<Chunk> SplitChunks(const std::string& s) {
  std::vector<Chunk> chunks;
  std::size_t at = 0;
  while (at < s.size()) {
    // Each sequence must start right where the one before it ended, so a stray byte between two of
    // them fails here.
    EXPECT_EQ(s.compare(at, 3, "\x1b_G"), 0) << "at " << at;
    const std::size_t end = s.find("\x1b\\", at);
    EXPECT_NE(end, std::string::npos);
    if (end == std::string::npos) break;
    const std::string body = s.substr(at + 3, end - at - 3);
    const std::size_t semi = body.find(';');
    Chunk c;
    // Without a semicolon, semi is npos and the whole body is control keys.
    std::string control = body.substr(0, semi);
    c.payload = semi == std::string::npos ? "" : body.substr(semi + 1);
    std::size_t k = 0;
    while (k < control.size()) {
      std::size_t comma = control.find(',', k);
      if (comma == std::string::npos) comma = control.size();
      const std::string kv = control.substr(k, comma - k);
      const std::size_t eq = kv.find('=');
      c.keys[kv.substr(0, eq)] = kv.substr(eq + 1);
      k = comma + 1;
    }
    chunks.push_back(c);
    at = end + 2;
  }
  return chunks;
}

// acc gathers six bits a character, and bits counts those not yet put out. For "QUI=" the values
// 16, 20 and 8 give the bytes 65 and 66; the two bits left over are dropped at the padding. Older
// bits still in acc do no harm, as the cast keeps the low eight.
std::vector<std::uint8_t> Base64Decode(const std::string& s) {
  std::vector<std::uint8_t> out;
  unsigned acc = 0;
  int bits = 0;
  for (char c : s) {
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '+')
      v = 62;
    else if (c == '/')
      v = 63;
    else if (c == '=')
      break;
    else {
      ADD_FAILURE() << "not base64: " << static_cast<int>(c);
      return out;
    }
    acc = (acc << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(acc >> bits));
    }
  }
  return out;
}

}  // namespace

TEST(KittyTest, ChunksCarryZlibRgbOfTheScaledFramebuffer) {
  Framebuffer fb(640, 480);
  // Something of every colour and a noisy stretch, so that the compressed
  // data spans several chunks.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (y > 300 || (x + y) % 16 == 0)
        fb.set(x, y, static_cast<std::uint8_t>((x * 7 + y * 13 + x * y) % 16));
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const std::vector<Chunk> chunks = SplitChunks(EncodeKitty(fb, scale));
    ASSERT_GE(chunks.size(), 2u);
    // at() throws when a key is missing, which fails the test as well.
    const Chunk& first = chunks.front();
    // Send and show at once, as 24-bit RGB packed by zlib, with no replies, which would arrive
    // among the typed keys, and with the cursor left where it was.
    EXPECT_EQ(first.keys.at("a"), "T");
    EXPECT_EQ(first.keys.at("f"), "24");
    EXPECT_EQ(first.keys.at("o"), "z");
    EXPECT_EQ(first.keys.at("q"), "2");
    EXPECT_EQ(first.keys.at("C"), "1");
    EXPECT_EQ(first.keys.at("s"), std::to_string(640 * scale));
    EXPECT_EQ(first.keys.at("v"), std::to_string(480 * scale));
    std::string base64;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      const bool last = i + 1 == chunks.size();
      // m=1 announces that more chunks follow; only the last says 0.
      EXPECT_EQ(chunks[i].keys.at("m"), last ? "0" : "1") << i;
      if (i > 0) {
        EXPECT_EQ(chunks[i].keys.size(), 1u) << "only m after the first";
      }
      EXPECT_LE(chunks[i].payload.size(), 4096u);
      // Every chunk but the last is a whole number of base64 quads.
      if (!last) {
        EXPECT_EQ(chunks[i].payload.size() % 4, 0u);
      }
      // Joining works because padding can stand only in the last chunk: Base64Decode stops at the
      // first "=".
      base64 += chunks[i].payload;
    }
    const std::vector<std::uint8_t> packed = Base64Decode(base64);
    const std::size_t w = 640 * static_cast<std::size_t>(scale);
    const std::size_t h = 480 * static_cast<std::size_t>(scale);
    // One byte more than the picture needs (921601 at scale 1), so that data too long by one byte
    // shows in the size, and anything longer makes uncompress fail.
    std::vector<std::uint8_t> rgb(w * h * 3 + 1);
    uLongf size = static_cast<uLongf>(rgb.size());
    ASSERT_EQ(uncompress(rgb.data(), &size, packed.data(),
                         static_cast<uLong>(packed.size())),
              Z_OK);
    ASSERT_EQ(size, w * h * 3);
    // Wrong pixels are counted rather than reported one by one: at scale 2 there are 1228800 of
    // them to check.
    int wrong = 0;
    for (std::size_t y = 0; y < h; ++y)
      for (std::size_t x = 0; x < w; ++x) {
        // The division undoes the scaling: at scale 2 the columns 6 and 7 both come from column 3.
        const Rgb& c = kPcPalette[fb.at(static_cast<int>(x) / scale,
                                        static_cast<int>(y) / scale)];
        const std::uint8_t* p = &rgb[(y * w + x) * 3];
        if (p[0] != c.r || p[1] != c.g || p[2] != c.b) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(KittyTest, OffsetIntoTheCellOnlyWhereThereIsOne) {
  const Framebuffer fb(8, 8);
  const Chunk at = SplitChunks(EncodeKitty(fb, 1, 3, 5)).front();
  EXPECT_EQ(at.keys.at("X"), "3");
  EXPECT_EQ(at.keys.at("Y"), "5");
  // Without an offset the keys must be absent, not merely 0.
  const Chunk plain = SplitChunks(EncodeKitty(fb, 1)).front();
  EXPECT_EQ(plain.keys.count("X") + plain.keys.count("Y"), 0u);
}

TEST(KittyTest, Base64PaddingOfShortData) {
  // A 1 x 1 black image compresses to a handful of bytes: whatever their
  // count, the payload must decode and inflate to three zero bytes.
  const std::vector<Chunk> chunks =
      SplitChunks(EncodeKitty(Framebuffer(1, 1), 1));
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].keys.at("m"), "0");
  EXPECT_EQ(chunks[0].payload.size() % 4, 0u);
  const std::vector<std::uint8_t> packed = Base64Decode(chunks[0].payload);
  // Filled with nines, so that the zeros checked below can only come from the inflated data; the
  // fourth byte leaves room to notice a size above 3.
  std::uint8_t rgb[4] = {9, 9, 9, 9};
  uLongf size = sizeof rgb;
  ASSERT_EQ(
      uncompress(rgb, &size, packed.data(), static_cast<uLong>(packed.size())),
      Z_OK);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(rgb[0] | rgb[1] | rgb[2], 0);
}

TEST(KittyTest, DeleteTakesTheShownImageDownAndFreesItsData) {
  const Chunk shown = SplitChunks(EncodeKitty(Framebuffer(1, 1), 1)).front();
  const std::vector<Chunk> deleted = SplitChunks(KittyDelete());
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].keys.at("a"), "d");
  // By its id, its data freed (the upper-case form), and without a reply.
  EXPECT_EQ(deleted[0].keys.at("d"), "I");
  // The id is compared with that of an image really encoded, so the test holds whatever number the
  // encoder uses.
  EXPECT_EQ(deleted[0].keys.at("i"), shown.keys.at("i"));
  EXPECT_EQ(deleted[0].keys.at("q"), "2");
}
