// The record's own packing, read back by independent readers: the checks
// against zlib's, the compressed stream through zlib's inflater, the
// archive through Python's zipfile.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "record/checksums.h"
#include "record/deflate.h"
#include "record/zip_archive.h"
#include "record/zlib_stream.h"

namespace {

// Checks the packing code by comparing its results with those of a second implementation. Two
// generators make most of the test bytes: noise, and rows that largely repeat the one above. Both
// seed std::mt19937 with a given number, and the standard fixes its sequence, so a failure repeats
// on the next run. The archive test instead writes files to a temporary directory and compares the
// lines a Python script prints about them.
std::vector<std::uint8_t> Random(std::size_t n, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(random());
  return out;
}

// A picture-like buffer: rows of a few colours in runs, each row mostly
// the one above.
std::vector<std::uint8_t> Picture(std::size_t rowBytes, std::size_t rows) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> out(rowBytes * rows);
  for (std::size_t y = 0; y < rows; ++y) {
    for (std::size_t x = 0; x < rowBytes; ++x) {
      const std::size_t i = y * rowBytes + x;
      // The first row has nothing above it, so y > 0 also keeps i - rowBytes from wrapping below
      // zero. Later rows copy about seven bytes in eight.
      if (y > 0 && random() % 8 != 0) {
        out[i] = out[i - rowBytes];
      } else {
        out[i] = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 0);
      }
    }
  }
  return out;
}

TEST(Packing, ChecksAreZlibs) {
  const std::string nine = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const std::uint8_t*>(nine.data()), 9),
            0xCBF43926u);
  // 5551 and 5553 lie either side of 5552, the most bytes whose Adler-32 sums fit in 32 bits
  // before they must be reduced modulo 65521. The run of 255 drives those sums up fastest.
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {},
      {0},
      {255},
      Random(5551, 1),
      Random(5553, 2),
      Random(1 << 20, 3),
      std::vector<std::uint8_t>(100000, 255)};
  for (const auto& data : inputs) {
    const auto n = static_cast<uInt>(data.size());
    // Given a null pointer, zlib returns the starting check, 0 for CRC-32 and 1 for Adler-32; the
    // empty input must give the same.
    EXPECT_EQ(Crc32(data.data(), data.size()),
              crc32(crc32(0, nullptr, 0), data.data(), n))
        << data.size();
    EXPECT_EQ(Adler32(data.data(), data.size()),
              adler32(adler32(0, nullptr, 0), data.data(), n))
        << data.size();
    // Continued over two parts, as a chunk's check is.
    const std::size_t half = data.size() / 2;
    // The third argument is the check so far. With one byte, half is 0, so the first part is
    // empty.
    EXPECT_EQ(
        Crc32(data.data() + half, data.size() - half, Crc32(data.data(), half)),
        Crc32(data.data(), data.size()));
    EXPECT_EQ(Adler32(data.data() + half, data.size() - half,
                      Adler32(data.data(), half)),
              Adler32(data.data(), data.size()));
  }
}

TEST(Packing, ZlibInflatesTheStreamBackToItsBytes) {
  const struct {
    std::vector<std::uint8_t> data;
    std::size_t pixelBytes;
    std::size_t rowBytes;
  } cases[] = {
      {{}, 1, 1},
      {{42}, 1, 1},
      {Random(70000, 4), 3, 1920},    // every literal length code
      {Picture(321, 480), 1, 321},    // the record's 4-bit rows
      {Picture(1920, 480), 3, 1920},  // the kitty picture's RGB rows
      {Picture(40000, 3), 3, 40000},  // rows beyond deflate's window
      {std::vector<std::uint8_t>(300000, 9), 1, 300},  // one long run
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> packed =
        ZlibStreamOfPixels(c.data, c.pixelBytes, c.rowBytes);
    // One spare byte: a stream that inflates to one byte too many shows in size, and a longer one
    // makes uncompress fail.
    std::vector<std::uint8_t> back(c.data.size() + 1);
    uLongf size = static_cast<uLongf>(back.size());
    ASSERT_EQ(uncompress(back.data(), &size, packed.data(),
                         static_cast<uLong>(packed.size())),
              Z_OK)
        << c.data.size();
    back.resize(size);
    EXPECT_TRUE(back == c.data) << c.data.size();
  }
  // The picture shrinks as a picture should.
  const std::vector<std::uint8_t> picture = Picture(321, 480);
  EXPECT_LT(ZlibStreamOfPixels(picture, 1, 321).size(), picture.size() / 4);
}

// `packed` through zlib's raw inflater, as a ZIP reader takes a file.
std::string RawInflated(const std::vector<std::uint8_t>& packed,
                        std::size_t size) {
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
  std::string back(size + 1, '\0');
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(back.data());
  z.avail_out = static_cast<uInt>(back.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u);  // the block ends where the stream does
  back.resize(z.total_out);
  inflateEnd(&z);
  return back;
}

// Markup as the report's files are: rows of cells that repeat their tags.
std::string Markup(int rows) {
  std::string out;
  for (int r = 1; r <= rows; ++r) {
    out += "<row r=\"" + std::to_string(r) + "\"><c r=\"B" + std::to_string(r) +
           "\" s=\"5\"><v>" + std::to_string(r * 7919 % 10007) +
           ".190818</v></c></row>";
  }
  return out;
}

TEST(Packing, DeflateInflatesBackAndShrinksMarkup) {
  const std::vector<std::uint8_t> random = Random(70000, 5);
  const std::string cases[] = {
      "",
      "a",
      "abcabcabcabcabcabc",
      std::string(100000, 'x'),  // matches that overlap themselves
      std::string(random.begin(), random.end()),  // nothing to match
      Markup(5000),  // repeats farther back than the window, too
  };
  for (const std::string& data : cases) {
    EXPECT_EQ(RawInflated(Deflate(data), data.size()), data) << data.size();
  }
  const std::string markup = Markup(200);
  EXPECT_LT(Deflate(markup).size(), markup.size() / 3);
}

bool PythonThere() { return std::system("python3 -c '' 2>/dev/null") == 0; }

TEST(Packing, ZipfileReadsTheArchive) {
  if (!PythonThere()) GTEST_SKIP() << "python3 is not installed";
  const std::map<std::string, std::string> files = {
      {"run-001.csv", "section,n,quantity,value,unit\nreading,1,t,25.00,°C\n"},
      {"run-001.png", std::string("\x89PNG\r\n\x1a\n\0\xff", 10)},
      {"run-002.csv", ""},
      {"xl/worksheets/sheet1.xml", Markup(12)},
  };
  for (const bool deflate : {false, true}) {
    SCOPED_TRACE(deflate);
    const std::string archive =
        ZipArchive(files, {2026, 12, 22, 9, 30, 59}, deflate);
    // Each file's name, date, method and bytes as the archive gives them
    // back, every CRC checked by testzip.
    const std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "for i in z.infolist():\n"
        "    print(i.filename, i.date_time, i.compress_type, "
        "z.read(i).hex())\n";
    char dir[] = "/tmp/bandgap-zip-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string archivePath = std::string(dir) + "/record.zip";
    const std::string scriptPath = std::string(dir) + "/read.py";
    std::ofstream(archivePath, std::ios::binary) << archive;
    std::ofstream(scriptPath) << script;
    std::string output;
    FILE* pipe = popen(
        ("python3 " + scriptPath + " " + archivePath + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[65536];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << output;
    std::remove(archivePath.c_str());
    std::remove(scriptPath.c_str());
    rmdir(dir);

    std::string expected;
    for (const auto& [name, bytes] : files) {
      std::string hex;
      for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        char two[3];
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
      }
      // Deflated where that makes the file smaller: the markup, not the
      // short table, the picture's few bytes or the empty file.
      const bool deflated = deflate && name.ends_with(".xml");
      expected += name + " (2026, 12, 22, 9, 30, 58) " +
                  (deflated ? "8 " : "0 ") + hex + "\n";
    }
    EXPECT_EQ(output, expected);
  }
}

}  // namespace
