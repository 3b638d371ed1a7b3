// Prints every screen that a set of scripted runs shows in every language,
// one key at a time: the text rows with their colours and cursor, and a
// digest of the graphics pixels; then a digest of each file of the runs'
// record. Two builds of the program (long double and the software extended
// type, or two processors) must print the same bytes.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "control/program.h"
#include "number/digits.h"
#include "record/lab_record.h"
#include "record/memory_sink.h"
#include "support/dialogue.h"
#include "support/student.h"
#include "words/words.h"

namespace {

struct Road {
  std::string name;
  std::string current;
  int readings;
  std::string dimensions;  // three lines
  std::string rest;        // table, plot, band gap and the end
  int graphicsResult = 0;
};

template <typename Bytes>
std::uint64_t Digest(const Bytes& bytes) {
  std::uint64_t h = 14695981039346656037U;  // FNV-1a
  for (const auto b : bytes) {
    h = (h ^ static_cast<std::uint8_t>(b)) * 1099511628211U;
  }
  return h;
}

// The record's context: one fixed moment, no student.
class FixedMoment final : public RecordContext {
 public:
  LocalTime now() const override { return {2027, 1, 2, 3, 4, 5}; }
};

void Record(std::string& out, const Dialogue::View& v) {
  if (v.graphics()) {
    char line[64];
    std::snprintf(line, sizeof line, "graphics %016llx\n",
                  static_cast<unsigned long long>(Digest(v.pixels->pixels)));
    out += line;
    for (const SurfaceText& t : *v.texts) {
      out += "  text " + std::to_string(t.x) + "," + std::to_string(t.y) + " " +
             std::to_string(t.colour) + " " + Utf8FromCp866(t.text) + "\n";
    }
    return;
  }
  out += v.dump();
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    std::string colours;
    for (int c = 1; c <= TextScreen::kColumns; ++c) {
      colours += HexDigit(static_cast<unsigned>(v.colourAt(c, r)));
    }
    out += colours + "\n";
  }
  out += "cursor " + std::to_string(v.cursorColumn()) + "," +
         std::to_string(v.cursorRow()) + "\n";
}

// Every screen of `road` in `words`, then its exit code.
void Walk(std::string& out, const Road& road, const Words& words) {
  Dialogue d;
  d.setGraphicsResult(road.graphicsResult);
  const std::string keys = road.current + "\r" +
                           student::Keys(student::Series(road.readings)) +
                           road.dimensions + road.rest;
  for (const char c : keys) {
    d.expect([&out](const Dialogue::View& v) {
       Record(out, v);
     }).key(static_cast<std::uint8_t>(c));
  }
  MemorySink sink;
  const FixedMoment moment;
  LabRecord record(sink, moment, words);
  const int code = RunProgram(d, d, d, record, words, d);
  out += "exit " + std::to_string(code) + "\n";
  for (const auto& [name, bytes] : sink.files()) {
    char line[64];
    std::snprintf(line, sizeof line, " %016llx %zu\n",
                  static_cast<unsigned long long>(Digest(bytes)), bytes.size());
    out += name + line;
  }
}

}  // namespace

int main() {
  const std::string nominal = "2.7\r1.2\r11.6\r";
  const std::string evaluation = "\x1b\x1by\r9.6\r0.0029\rY7.8\r0.0033\ry \x1b";
  const std::vector<Road> roads = {
      {"typical", "5", 12, nominal, evaluation + "\r", 0},
      {"three readings at 3 mA, edges of the tolerances", "3", 3,
       "2.709\r1.191\r11.6099\r",
       "\x1b\x1by\r9.6631\r0.0034\ry7.6635\r0.0028\ry\x1b\x1b", 0},
      {"10 mA, rejected entries first", "abc\r2,7\r1e39\r10", 7,
       "2.72\r2.7\r1.2\r11.6\r",
       "x\x1b\x1bq\rY\r9.7\r9.66\r0.0035\r0.00335\rn0.00335\ry"
       "8\r0.00335\r0.00295\ry\x1b\x1b",
       0},
      {"negative current", "-5", 12, nominal, evaluation + "\x1b", 0},
      {"currents at the ends of the range", "1e-38\r1.3e-38\r1e38\r2e-5", 12,
       nominal, "\x1b\x1bn\x1b", 0},
      {"graphics that cannot be opened", "5", 2, nominal, "\x1b", 1},
  };
  std::string out;
  // Russian first, as the screens have always been printed; then the same
  // keys in every other language.
  for (const Language language : kLanguages) {
    for (const Road& road : roads) {
      out += "== " + road.name;
      if (language != kDefaultLanguage) {
        out += " (" + std::string(LanguageCode(language)) + ")";
      }
      out += "\n";
      Walk(out, road, WordsFor(language));
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
