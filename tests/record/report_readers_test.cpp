// The report of the typical run opened by readers others wrote: the
// spreadsheet by openpyxl and by LibreOffice in a Russian and an English
// locale, the plot by xmllint and librsvg, the page to hand in printed by
// chromium and read back by poppler.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "console/utf8.h"
#include "report_support.h"

namespace {

// Expected back in the sheet's B2. The printed-page test spells the same name out as a literal, so
// the two have to change together.
const std::string kStudent = "Иванова, Мария";

// The directory xlsx_cells.py is found under. With the variable unset it falls back to the working
// directory, so the tests then have to be started from the top of the source tree.
std::string SourceDir() {
  const char* dir = std::getenv("BANDGAP_SOURCE_DIR");
  return dir != nullptr ? dir : ".";
}

// The run's CSV as "section,n,quantity" to value.
std::map<std::string, std::string> CsvValues(const std::string& csv) {
  // Splits on bare commas and knows nothing of quoting, so it fits only fields that hold no comma.
  // "reading,1,t,25.00,°C" becomes out["reading,1,t"] = "25.00". Lines of fewer than four fields
  // are skipped, and of two lines with one key the later wins.
  std::map<std::string, std::string> out;
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string v; std::getline(fields, v, ',');) f.push_back(v);
    if (f.size() >= 4) out[f[0] + "," + f[1] + "," + f[2]] = f[3];
  }
  return out;
}

// Where the sheet holds each value of the CSV of a run of `n` readings
// that reached Eg, and the number format it is shown with.
struct Placed {
  std::string cell;
  // In the form CsvValues builds. A value that belongs to no numbered reading has an empty middle
  // part, hence two commas together as in "run,,I".
  std::string key;
  // "General" also tells the LibreOffice test that the shown text may differ from the CSV's, so
  // that only the value is compared there.
  std::string format;
};
// Row 6 holds the table's headers, so reading k sits on row 6 + k and all that follows moves down
// with n. For n = 12 the readings fill rows 7 to 18, the dimensions B21 to B23, the points B26 to
// B29, and Eg is in B32. A change to the sheet's layout has to be repeated in these offsets.
std::vector<Placed> Placement(int n) {
  std::vector<Placed> out = {{"B3", "run,,I", "General"}};
  const char* columns[] = {"D", "E", "F", "G"};
  const char* table[] = {"G", "T", "1/T", "lnG"};
  for (int k = 1; k <= n; ++k) {
    const std::string row = std::to_string(6 + k);
    const std::string j = std::to_string(k);
    out.push_back({"B" + row, "table," + j + ",t", "0.000000"});
    out.push_back({"C" + row, "reading," + j + ",U", "0.00"});
    for (int c = 0; c < 4; ++c) {
      out.push_back(
          {columns[c] + row, "table," + j + "," + table[c], "0.000000"});
    }
  }
  const char* dimensions[] = {"a", "b", "l"};
  for (int i = 0; i < 3; ++i) {
    out.push_back({"B" + std::to_string(9 + n + i),
                   std::string("dimensions,,") + dimensions[i], "General"});
  }
  const char* points[] = {"ln1", "1/T1", "ln2", "1/T2"};
  for (int i = 0; i < 4; ++i) {
    out.push_back({"B" + std::to_string(14 + n + i),
                   std::string("points,,") + points[i], "General"});
  }
  out.push_back({"B" + std::to_string(20 + n), "result,,Eg", "0.0000"});
  return out;
}

// Text that does not start with a number gives 0 instead of an error, so an unexpectedly empty
// cell shows up as a wrong value in the comparison.
double Number(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

// The record is built and written out once, before the first test, and shared by the whole suite.
// Tests read the files through file() in memory or path() on disk; some add their own output to
// the same directory, which goes away with it at the end.
class Report : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    files_ = new std::map<std::string, std::string>(
        RecordOf(student::TypicalRun() + student::Leave()));
    dir_ = new std::string(WrittenOut(*files_, "report"));
  }
  static void TearDownTestSuite() {
    // Has to come before the deletes, since the path lives in *dir_.
    std::filesystem::remove_all(*dir_);
    delete files_;
    delete dir_;
  }
  static const std::string& file(const std::string& name) {
    // at() throws for a name the record lacks, where [] would quietly add an empty file to the
    // shared map.
    return files_->at(name);
  }
  static std::string path(const std::string& name) {
    return *dir_ + "/" + name;
  }

  static std::map<std::string, std::string>* files_;
  static std::string* dir_;
};
std::map<std::string, std::string>* Report::files_ = nullptr;
std::string* Report::dir_ = nullptr;

TEST_F(Report, OpenpyxlReadsEveryValueAsTheNumberTheCsvHolds) {
  int status = -1;
  const std::string out = Shell(
      "/usr/bin/python3 " + Quote(SourceDir() + "/tests/record/xlsx_cells.py") +
          " " + Quote(path("run-001.xlsx")),
      &status);
  ASSERT_EQ(status, 0) << out;
  struct Cell {
    std::string type, format, value;
  };
  std::map<std::string, Cell> cells;
  std::istringstream lines(out);
  std::string title;
  std::getline(lines, title);
  EXPECT_EQ(title, "Прогон 1");
  // Counted so that a stray numeric cell is noticed as well as a missing one. For 12 readings
  // Placement gives 1 + 12 * 6 + 3 + 4 + 1 = 81 cells, and the reading numbers in column A bring
  // the total to 93.
  int numbers = 0;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string v; std::getline(fields, v, '\t');) f.push_back(v);
    // The four columns are cell, type, format and value. getline yields no field after a trailing
    // tab, so a line with an empty value would split into three and stop the test here.
    ASSERT_EQ(f.size(), 4u) << line;
    cells[f[0]] = {f[1], f[2], f[3]};
    if (f[1] == "n") ++numbers;
  }
  const auto csv = CsvValues(file("run-001.csv"));
  const std::vector<Placed> placed = Placement(12);
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.cell + " " + p.key);
    // Checked first because cells[...] below would insert an empty Cell for a missing one.
    ASSERT_EQ(cells.count(p.cell), 1u);
    EXPECT_EQ(cells[p.cell].type, "n");
    // Exact equality of doubles is fair here: both texts go through the same strtod, so "25.00"
    // and "25" agree while any lost digit does not.
    EXPECT_EQ(Number(cells[p.cell].value), Number(csv.at(p.key)));
    EXPECT_EQ(cells[p.cell].format, p.format);
  }
  // The reading numbers are part of the CSV's keys, not values of their own, so Placement does not
  // list them and they are checked apart.
  for (int k = 1; k <= 12; ++k) {
    const Cell& c = cells["A" + std::to_string(6 + k)];
    EXPECT_EQ(c.type, "n");
    EXPECT_EQ(c.value, std::to_string(k));
  }
  // Nothing else is a number: the headers, the title, the name are text.
  EXPECT_EQ(numbers, static_cast<int>(placed.size()) + 12);
  EXPECT_NE(cells["A1"].value.find("2027-03-14 09:05"), std::string::npos);
  EXPECT_EQ(cells["B2"].value, kStudent);
  EXPECT_EQ(cells["D6"].value, "G, 1/(Ом·м)");
}

// The sheet converted to CSV by LibreOffice (cells as shown) with its
// locale set to `locale`: rows of cells.
std::vector<std::vector<std::string>> LibreOfficeCsv(
    const std::string& xlsx, const std::string& locale) {
  // Each call gets a profile of its own, because the locale is a setting of the profile. The
  // settings file has to be in place before soffice starts.
  const std::string profile = TempPath("lo-" + locale);
  std::filesystem::create_directories(profile + "/user");
  std::ofstream(profile + "/user/registrymodifications.xcu")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items "
         "xmlns:oor=\"http://openoffice.org/2001/registry\" "
         "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop "
         "oor:name=\"ooSetupSystemLocale\" oor:op=\"fuse\"><value>"
      << locale << "</value></prop></item></oor:items>\n";
  const std::string out = profile + "/out";
  int status = -1;
  const std::string said = Shell(
      "soffice -env:UserInstallation=file://" + Quote(profile) +
          " --headless --convert-to "
          "'csv:Text - txt - csv (StarCalc):59,34,76,1,,0,false,false,true' "
          "--outdir " +
          Quote(out) + " " + Quote(xlsx),
      &status);
  // EXPECT, since gtest's ASSERT cannot be used in a function that returns a value. After a failed
  // conversion the rows come back empty, and At then gives empty cells for the caller to compare.
  EXPECT_EQ(status, 0) << said;
  const std::string text = ReadFile(out + "/run-001.csv");
  EXPECT_FALSE(text.empty()) << said;
  // The converted CSV lies inside the profile, so this must follow the read.
  std::filesystem::remove_all(profile);
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> row;
    std::stringstream fields(line);
    // The export separates cells with a semicolon (the 59 above). With a comma, a Russian "0,7758"
    // would fall into two cells here.
    for (std::string v; std::getline(fields, v, ';');) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

// Takes a single column letter and a row counted from 1: "B3" is rows[2][1]. A cell beyond the end
// of its row or of the sheet gives an empty string.
std::string At(const std::vector<std::vector<std::string>>& rows,
               const std::string& cell) {
  const auto r = static_cast<std::size_t>(std::stoi(cell.substr(1)) - 1);
  const auto c = static_cast<std::size_t>(cell[0] - 'A');
  if (r >= rows.size() || c >= rows[r].size()) return {};
  return rows[r][c];
}

TEST_F(Report, LibreOfficeShowsTheSameNumbersInARussianAndAnEnglishLocale) {
  const auto russian = LibreOfficeCsv(path("run-001.xlsx"), "ru-RU");
  const auto english = LibreOfficeCsv(path("run-001.xlsx"), "en-US");
  const auto csv = CsvValues(file("run-001.csv"));
  for (const Placed& p : Placement(12)) {
    SCOPED_TRACE(p.cell + " " + p.key);
    const std::string en = At(english, p.cell);
    std::string ru = At(russian, p.cell);
    // Shown with the screen's decimals: the CSV's own text where it has
    // them, in each locale's decimal sign.
    if (p.format != "General") {
      EXPECT_EQ(en, csv.at(p.key));
    }
    EXPECT_EQ(Number(en), Number(csv.at(p.key)));
    // A fraction must carry a comma and no point in the Russian sheet. With that comma turned into
    // a point the two texts must match to the character: "0,7758" becomes "0.7758". Whole numbers
    // have no decimal sign and are compared as they are.
    if (en.find('.') != std::string::npos) {
      EXPECT_EQ(ru.find('.'), std::string::npos) << ru;
      ASSERT_NE(ru.find(','), std::string::npos) << ru;
      ru[ru.find(',')] = '.';
    }
    EXPECT_EQ(ru, en);
  }
}

// Works out the plot's scales from its own tick labels, then looks in the drawn picture for dark
// pixels where the CSV's values should fall. The SVG's text and its drawing are thus checked
// against each other, without repeating the plot's layout here.
TEST_F(Report, ThePlotIsWellFormedAndDrawsTheChosenPointsWhereTheirValuesLie) {
  int status = -1;
  const std::string lint =
      Shell("xmllint --noout " + Quote(path("run-001.svg")), &status);
  ASSERT_EQ(status, 0) << lint;
  const std::string& svg = file("run-001.svg");

  // The mapping the tick labels give: each label centred on its tick
  // (x) or set 4.5 px under it (y, its baseline), all on one straight
  // line of value against pixel.
  struct Fit {
    double a = 0, b = 0;
    double operator()(double v) const { return a + b * v; }
  };
  // In both patterns group 1 is the pixel and group 2 the value. The line runs through the first
  // and last tick, and every tick must lie within 0.02 px of it. Ticks of 8 at pixel 300 and 10 at
  // pixel 100 would give b = -100 and a = 1100, so 9 belongs at 200.
  const auto fitOf = [&svg](const std::regex& label, double offset) {
    std::vector<std::pair<double, double>> ticks;  // value, pixel
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label);
         it != std::sregex_iterator(); ++it) {
      ticks.emplace_back(Number((*it)[2]), Number((*it)[1]) - offset);
    }
    EXPECT_GE(ticks.size(), 4u);
    Fit f;
    // Keeps front() and back() off an empty list; the EXPECT above has already failed the test by
    // then.
    if (ticks.size() < 2) return f;
    const auto& [v0, p0] = ticks.front();
    const auto& [v1, p1] = ticks.back();
    f.b = (p1 - p0) / (v1 - v0);
    f.a = p0 - f.b * v0;
    for (const auto& [v, p] : ticks) EXPECT_NEAR(f(v), p, 0.02) << v;
    return f;
  };
  const Fit x = fitOf(
      std::regex("<text x=\"([0-9.]+)\" y=\"[0-9.]+\" text-anchor=\"middle\" "
                 "class=\"x-tick\">([0-9.]+)</text>"),
      0);
  const Fit y = fitOf(
      std::regex("<text x=\"[0-9.]+\" y=\"([0-9.]+)\" text-anchor=\"end\" "
                 "class=\"y-tick\">([0-9.]+)</text>"),
      4.5);

  // Drawn by librsvg, then as raw RGB by ImageMagick.
  const std::string png = path("plot.png");
  const std::string raw = path("plot.rgb");
  const std::string drawn =
      Shell("rsvg-convert " + Quote(path("run-001.svg")) + " -o " + Quote(png) +
                " && convert " + Quote(png) + " -depth 8 rgb:" + Quote(raw),
            &status);
  ASSERT_EQ(status, 0) << drawn;
  const std::string pixels = ReadFile(raw);
  constexpr int kWidth = 680;
  // Three bytes a pixel and no header. The exact size is what lets dark() index by row and column
  // without a bounds check of its own, for points inside the picture.
  ASSERT_EQ(pixels.size(), 680u * 440u * 3u);
  // Truncates to the pixel that contains the point: (3, 3) starts at byte (3 * 680 + 3) * 3 =
  // 6129. Dark means the three channels average below 96.
  const auto dark = [&](double px, double py) {
    const auto at =
        (static_cast<std::size_t>(py) * kWidth + static_cast<std::size_t>(px)) *
        3;
    int sum = 0;
    // The cast matters where char is signed: a white channel would otherwise count as -1 and the
    // ground would pass for dark.
    for (std::size_t i = 0; i < 3; ++i)
      sum += static_cast<unsigned char>(pixels[at + i]);
    return sum < 3 * 96;
  };
  // Without this check a picture that is dark all over would pass the three below.
  EXPECT_FALSE(dark(3, 3));  // white ground
  // The chosen points (their cross's centre) and the first reading.
  const auto csv = CsvValues(file("run-001.csv"));
  const std::pair<const char*, const char*> points[] = {
      {"points,,1/T1", "points,,ln1"},
      {"points,,1/T2", "points,,ln2"},
      {"table,1,1/T", "table,1,lnG"}};
  for (const auto& [invT, ln] : points) {
    SCOPED_TRACE(invT);
    EXPECT_TRUE(dark(x(Number(csv.at(invT))), y(Number(csv.at(ln)))));
  }
  EXPECT_NE(svg.find(">ln1 = 9.6;  1/T1 = 0.0029<"), std::string::npos);
  EXPECT_NE(svg.find(">ln2 = 7.8;  1/T2 = 0.0033<"), std::string::npos);
  EXPECT_NE(svg.find(">Eg = 0.7758 эВ<"), std::string::npos);
  EXPECT_EQ(svg.find("Esc"), std::string::npos);
}

// `html` printed by headless chromium: the PDF's page count and size
// (pdfinfo) and its text (pdftotext).
struct Printed {
  std::string info;
  std::string text;
};
Printed PrintedPage(const std::string& html) {
  const std::string pdf = html + ".pdf";
  const std::string profile = TempPath("chromium");
  int status = -1;
  const std::string said = Shell(
      "chromium --headless --no-sandbox --disable-gpu "
      "--no-pdf-header-footer --user-data-dir=" +
          Quote(profile) + " --print-to-pdf=" + Quote(pdf) + " " +
          Quote("file://" + html),
      &status);
  EXPECT_EQ(status, 0) << said;
  std::filesystem::remove_all(profile);
  return {Shell("pdfinfo " + Quote(pdf)),
          Shell("pdftotext " + Quote(pdf) + " -")};
}

TEST_F(Report, ThePageToHandInPrintsOnOneA4PageWithTheTablePointsAndEg) {
  const Printed printed = PrintedPage(path("run-001.html"));
  // The newline closes the number, so that 10 or more pages cannot match.
  EXPECT_NE(printed.info.find("Pages:           1\n"), std::string::npos)
      << printed.info;
  EXPECT_NE(printed.info.find("(A4)"), std::string::npos) << printed.info;
  const std::string& text = printed.text;
  const auto csv = CsvValues(file("run-001.csv"));
  // Table, reading and result values must appear with exactly the CSV's digits. The current, the
  // dimensions and the points are looked for below, in the sentences the page puts them in.
  for (const auto& [key, value] : csv) {
    if (key.starts_with("table") || key.starts_with("reading") ||
        key.starts_with("result")) {
      EXPECT_NE(text.find(value), std::string::npos) << key << " " << value;
    }
  }
  // Each phrase has to come out of pdftotext on one line, so a wrap inside it on the page would
  // fail the test too.
  for (const char* said :
       {"ln1 = 9.6, 1/T1 = 0.0029", "ln2 = 7.8, 1/T2 = 0.0033",
        "(9.6 − 7.8)/(0.0033 − 0.0029) = 0.7758 эВ", "I = 5 мА",
        "a = 2.7 мм, b = 1.2 мм, l = 11.6 мм", "2027-03-14 09:05",
        "Иванова, Мария"}) {
    EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
  }
  // The print button is for the screen only.
  EXPECT_EQ(text.find("Печать"), std::string::npos);
}

// Builds and writes a record of its own instead of using the Report fixture, whose shared files
// are in Russian.
TEST(ReportInEnglish, ThePageAndTheSheetSpeakTheExercisesLanguage) {
  const auto files = RecordOf(student::TypicalRun() + student::Leave(),
                              WordsFor(Language::kEnglish), "");
  const std::string dir = WrittenOut(files, "report-en");
  const Printed printed = PrintedPage(dir + "/run-001.html");
  EXPECT_NE(printed.info.find("Pages:           1\n"), std::string::npos)
      << printed.info;
  for (const char* said :
       {"Readings and results", "G, 1/(Ohm·m)", "Band gap", "= 0.7758 eV"}) {
    EXPECT_NE(printed.text.find(said), std::string::npos) << said;
  }
  EXPECT_NE(files.at("run-001.html").find("<html lang=\"en\">"),
            std::string::npos);
  // Not a Cyrillic letter in any of its files (their parts unpacked).
  const std::string sheet = Shell(
      "/usr/bin/python3 " + Quote(SourceDir() + "/tests/record/xlsx_cells.py") +
      " " + Quote(dir + "/run-001.xlsx"));
  for (const std::string* text :
       {&files.at("run-001.html"), &files.at("run-001.svg"), &sheet}) {
    // No increment here: utf8::Next moves `at` past the character it reads, and `start` keeps
    // where that was for the message. Only the block U+0400 to U+04FF is refused, so the "·" of
    // "Ohm·m" (U+00B7) passes.
    for (std::size_t at = 0; at < text->size();) {
      const std::size_t start = at;
      const char32_t u = utf8::Next(*text, at);
      ASSERT_FALSE(u >= 0x0400 && u <= 0x04FF) << text->substr(start, 80);
    }
  }
  std::filesystem::remove_all(dir);
}

// The name carries a tag, an ampersand, the control character U+0001, which XML 1.0 forbids, and
// the byte 0xFF, which never occurs in UTF-8. The last two must vanish, leaving "& Ann". Its
// literal is split before "Ann" because the A would otherwise be read as another hex digit of
// \x01.
TEST(ReportOfAName, MarkupInTheNameStaysText) {
  // A name from outside (a platform's) is text wherever it goes, and
  // what XML cannot hold is left out.
  const auto files = RecordOf(student::TypicalRun() + student::Leave(),
                              WordsFor(kDefaultLanguage),
                              "<script>alert(1)</script> & \x01"
                              "Ann\xff");
  for (const char* name : {"run-001.html", "run-001.svg"}) {
    EXPECT_EQ(files.at(name).find("<script>"), std::string::npos) << name;
  }
  EXPECT_NE(files.at("run-001.html")
                .find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; Ann<"),
            std::string::npos);
  const std::string dir = WrittenOut(files, "report-name");
  int status = -1;
  const std::string out = Shell(
      "/usr/bin/python3 " + Quote(SourceDir() + "/tests/record/xlsx_cells.py") +
          " " + Quote(dir + "/run-001.xlsx"),
      &status);
  EXPECT_EQ(status, 0) << out;
  // The reader undoes the sheet's XML escaping, so here the tag must come back as typed, in a cell
  // of type s, where the HTML above was searched in its escaped form.
  EXPECT_NE(out.find("B2\ts\tGeneral\t<script>alert(1)</script> & Ann\n"),
            std::string::npos)
      << out;
  std::filesystem::remove_all(dir);
}

}  // namespace
