/*
 * Builds a ZIP archive in memory from named byte strings. For each entry the loop appends a local
 * header, the name and the data to the output and, in the same pass, a matching record to a
 * separate directory string. That string goes after the last entry, followed by the end record.
 * Both kinds of header get their common fields from one helper with the same arguments, so they
 * agree. Numbers go out low byte first whatever the host's byte order.
 */
#include "record/zip_archive.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "record/checksums.h"
#include "record/deflate.h"

namespace {

void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFFu);
  out += static_cast<char>((v >> 8) & 0xFFu);
}

void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFFu);
  Put16(out, v >> 16);
}

// The date sits in the high half and the time in the low half, so that Put32 writes the time
// first, as the headers need. Fields are clamped because a larger value would spill into its
// neighbour's bits. 2024-03-15 14:30:45 gives date 0x586F and time 0x73D6, the seconds halved to
// 22.
std::uint32_t DosTime(const LocalTime& t) {
  const int year = std::clamp(t.year, 1980, 2107);
  const auto field = [](int v, int lo, int hi) {
    return static_cast<std::uint32_t>(std::clamp(v, lo, hi));
  };
  const std::uint32_t date = (static_cast<std::uint32_t>(year - 1980) << 9) |
                             (field(t.month, 1, 12) << 5) | field(t.day, 1, 31);
  const std::uint32_t time = (field(t.hour, 0, 23) << 11) |
                             (field(t.minute, 0, 59) << 5) |
                             (field(t.second, 0, 59) / 2);
  return (date << 16) | time;
}

constexpr std::uint32_t kVersion = 20;          // 2.0: deflate, folders
constexpr std::uint32_t kUtf8Names = 1u << 11;  // general purpose flag bit 11

// The fields the local header and the central directory share, from
// "version needed" to the extra field's length.
void PutCommon(std::string& out, std::uint32_t when, std::uint32_t method,
               std::uint32_t crc, std::uint32_t packedSize, std::uint32_t size,
               std::uint32_t nameLength) {
  Put16(out, kVersion);
  Put16(out, kUtf8Names);
  Put16(out, method);
  Put32(out, when);
  Put32(out, crc);
  Put32(out, packedSize);
  Put32(out, size);
  Put16(out, nameLength);
  Put16(out, 0);  // no extra field
}

}  // namespace

std::string ZipArchive(const std::map<std::string, std::string>& files,
                       const LocalTime& when, bool deflate) {
  const std::uint32_t dosTime = DosTime(when);
  std::string out;
  std::string directory;
  for (const auto& [name, bytes] : files) {
    // Taken before the local header is written, because the directory entry must point at that
    // header's first byte.
    const auto offset = static_cast<std::uint32_t>(out.size());
    const auto size = static_cast<std::uint32_t>(bytes.size());
    const auto nameLength = static_cast<std::uint32_t>(name.size());
    const std::uint32_t crc = Crc32(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // Stays empty when the entry is to be stored: deflating was not asked for, gained nothing, or
    // the file is empty.
    std::string packed;
    if (deflate) {
      const std::vector<std::uint8_t> deflated = Deflate(bytes);
      if (deflated.size() < bytes.size())
        packed.assign(deflated.begin(), deflated.end());
    }
    const std::uint32_t method = packed.empty() ? 0 : 8;  // stored, deflated
    const std::string_view data =
        packed.empty() ? std::string_view(bytes) : std::string_view(packed);
    const auto packedSize = static_cast<std::uint32_t>(data.size());

    Put32(out, 0x04034B50u);  // local file header
    PutCommon(out, dosTime, method, crc, packedSize, size, nameLength);
    out += name;
    out += data;

    Put32(directory, 0x02014B50u);  // central directory entry
    Put16(directory, kVersion);     // made by: MS-DOS attributes, 2.0
    PutCommon(directory, dosTime, method, crc, packedSize, size, nameLength);
    Put16(directory, 0);  // no comment
    Put16(directory, 0);  // disk 0
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += name;
  }
  // Measured before the directory is appended, so it marks where the directory begins.
  const auto directoryOffset = static_cast<std::uint32_t>(out.size());
  const auto count = static_cast<std::uint32_t>(files.size());
  out += directory;
  Put32(out, 0x06054B50u);  // end of central directory
  Put16(out, 0);            // this disk
  Put16(out, 0);            // the directory's disk
  Put16(out, count);
  Put16(out, count);
  Put32(out, static_cast<std::uint32_t>(directory.size()));
  Put32(out, directoryOffset);
  Put16(out, 0);  // no comment
  return out;
}
