// The lab record of whole runs driven through the program: every value in
// the CSV against the text the screens showed, the PNG against the
// graphics surface pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "control/program.h"
#include "platform/desktop/loss_report.h"
#include "plot/pc_palette.h"
#include "png_decode.h"
#include "record/lab_record.h"
#include "record/memory_sink.h"
#include "report_support.h"
#include "support/dialogue.h"
#include "support/student.h"

namespace {

// Plays scripted keyboard sessions through the program and checks the files a LabRecord leaves in
// an in-memory sink. Script queues keys and screen checks on a Dialogue; the checks fire while
// RunProgram runs and fill a Seen, so Seen is worth reading only after RunProgram returns.
// ExpectedCsv then rebuilds the CSV from what was seen, and ExpectPngIsThePlot decodes the
// picture. The later tests call LabRecord directly or put another RecordSink behind it, to check
// numbering, two records on one folder, held writes and a full disk.
constexpr std::uint8_t kEsc = 27;

// Splits at white space; runs of blanks count as one separator, and blank text gives an empty
// vector.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// What the screens showed of one run.
struct Seen {
  std::vector<std::string> temperatures;  // row 10 after each reading
  std::vector<std::string> voltages;
  // One entry per reading, holding the cells of its table row from left to right: t, G, T, 1/T,
  // lnG.
  std::vector<std::vector<std::string>> tableRows;
  Framebuffer plot;
  // Stays empty when no screen row held both "Eg=" and the unit.
  std::string eg;
};

struct RunPlan {
  const char* current;
  int readings;
  const char* dimensions;  // typed, each ended by Enter
  const char* points;      // the four typed values, confirmations included
};

// Scripts one pass of the main loop after `plan`, capturing the screens
// into `seen`; Esc at the repeat-or-exit question ends the program.
void Script(Dialogue& d, const RunPlan& plan, Seen& seen) {
  // Nothing is captured yet here: the lambdas below keep a reference to `seen`, so it must outlive
  // the RunProgram call that runs them.
  d.follow(student::Current(plan.current));
  for (int k = 1; k <= plan.readings; ++k) {
    d.follow(student::Reading(k));
    d.expect([&seen](const Dialogue::View& v) {
      const std::vector<std::string> w = Words(v.at(1, 10, 45));
      // ASSERT leaves only this lambda, which is enough to protect w[1] and w[2]. A reading
      // dropped this way is missing from both lists, so they stay the same length.
      ASSERT_EQ(w.size(), 3u) << v.dump();
      seen.voltages.push_back(w[1]);
      seen.temperatures.push_back(w[2]);
    });
    d.follow(student::AfterReading(k, plan.readings));
  }
  d.type(plan.dimensions);
  // The count is copied into the lambda because `plan` may be a temporary of the call to Script,
  // gone by the time the check runs.
  d.expect([&seen, n = plan.readings](const Dialogue::View& v) {
     // Two or more dots separate cells, so a lone decimal point stays inside its number:
     // "25.00...298" splits into "25.00" and "298". The -1 below asks the iterator for the text
     // between the matches.
     static const std::regex dots("\\.\\.+");
     for (int j = 1; j <= n; ++j) {
       // The first reading stands on screen row 4.
       const std::string row = v.row(j + 3);
       seen.tableRows.emplace_back(
           std::sregex_token_iterator(row.begin(), row.end(), dots, -1),
           std::sregex_token_iterator());
     }
   }).key(kEsc);
  d.expect([&seen](const Dialogue::View& v) {
     ASSERT_TRUE(v.graphics());
     // A copy of the pixels, taken before Esc leaves the picture, so the PNG can be compared after
     // the program has ended.
     seen.plot = *v.pixels;
   }).key(kEsc);
  d.type("y\r").type(plan.points);
  d.expect([&seen](const Dialogue::View& v) {
     for (int r = 1; r <= 25; ++r) {
       const std::string row = v.row(r);
       const std::size_t at = row.find("Eg=");
       const std::size_t end = row.find("эВ");
       if (at != std::string::npos && end != std::string::npos) {
         // The 3 skips "Eg=". In "Eg=0.7758 эВ" `at` is 0 and `end` is 10, so the 7 characters
         // "0.7758 " are cut out and Words drops the blank. With nothing between the two marks,
         // at(0) throws and the test fails.
         seen.eg = Words(row.substr(at + 3, end - at - 3)).at(0);
       }
     }
   }).key(kEsc);
  d.key(kEsc);
}

// Builds one CSV line. An n of 0 leaves the number column empty: "run,,I,5.000000,mA" against
// "reading,1,t,25.00,°C".
std::string Line(const std::string& section, int n, const std::string& what,
                 const std::string& value, const std::string& unit) {
  return section + "," + (n > 0 ? std::to_string(n) : "") + "," + what + "," +
         value + "," + unit + "\n";
}

// The CSV the screens in `seen` call for.
std::string ExpectedCsv(const std::string& current,
                        const std::vector<std::string>& dimensions,
                        const std::vector<std::string>& points,
                        const Seen& seen) {
  // The header comes from the class under test, so a change to it would pass unnoticed here; the
  // literal text in TypicalRoadHoldsWhatTheScreensShowed pins it down.
  std::string csv(LabRecord::kHeader);
  // The current, the dimensions and the points are not captured from a screen. The caller passes
  // them as the record should print them, with six decimals: "5" typed becomes "5.000000".
  csv += Line("run", 0, "I", current, "mA");
  // Temperatures and voltages are captured in pairs, so one index serves both.
  for (std::size_t k = 0; k < seen.voltages.size(); ++k) {
    const int n = static_cast<int>(k + 1);
    csv += Line("reading", n, "t", seen.temperatures[k], "°C");
    csv += Line("reading", n, "U", seen.voltages[k], "V");
  }
  const char* names[] = {"a", "b", "l"};
  for (int i = 0; i < 3; ++i) {
    csv += Line("dimensions", 0, names[i],
                dimensions[static_cast<std::size_t>(i)], "mm");
  }
  const char* columns[] = {"t", "G", "T", "1/T", "lnG"};
  // Runs parallel to `columns`. lnG has no unit, so its lines end in a bare comma.
  const char* units[] = {"°C", "1/(Ohm*m)", "K", "1/K", ""};
  for (std::size_t j = 0; j < seen.tableRows.size(); ++j) {
    // EXPECT does not stop the test, so the loop below also checks the row's own size and cannot
    // index past a short row.
    EXPECT_EQ(seen.tableRows[j].size(), 5u);
    for (std::size_t c = 0; c < 5 && c < seen.tableRows[j].size(); ++c) {
      csv += Line("table", static_cast<int>(j + 1), columns[c],
                  seen.tableRows[j][c], units[c]);
    }
  }
  const char* pointNames[] = {"ln1", "1/T1", "ln2", "1/T2"};
  const char* pointUnits[] = {"", "1/K", "", "1/K"};
  // Needs exactly the four points in the order they are typed, each lnG before its 1/T.
  for (std::size_t i = 0; i < 4; ++i) {
    csv += Line("points", 0, pointNames[i], points[i], pointUnits[i]);
  }
  csv += Line("result", 0, "Eg", seen.eg, "eV");
  return csv;
}

// Compares the palette as well as the pixels, because the pixels are colour numbers: the same
// numbers under another palette would be another picture. An ASSERT that fails here ends only this
// helper, and the calling test goes on.
void ExpectPngIsThePlot(const std::string& png, const Framebuffer& plot) {
  const std::optional<DecodedPng> decoded = DecodePng(png);
  ASSERT_TRUE(decoded.has_value());
  // Must hold before the loop, which indexes the decoded palette by the size of kPcPalette.
  ASSERT_EQ(decoded->palette.size(), kPcPalette.size());
  for (std::size_t i = 0; i < kPcPalette.size(); ++i) {
    EXPECT_EQ(decoded->palette[i].r, kPcPalette[i].r) << i;
    EXPECT_EQ(decoded->palette[i].g, kPcPalette[i].g) << i;
    EXPECT_EQ(decoded->palette[i].b, kPcPalette[i].b) << i;
  }
  EXPECT_EQ(decoded->pixels.width, 640);
  EXPECT_EQ(decoded->pixels.height, 480);
  // Compared inside EXPECT_TRUE, so a mismatch is reported as a plain false and not as a dump of
  // pixel values.
  EXPECT_TRUE(decoded->pixels.pixels == plot.pixels);
}

TEST(LabRecord, TypicalRoadHoldsWhatTheScreensShowed) {
  MemorySink sink;
  LabRecord record(sink);
  Dialogue d;
  Seen seen;
  Script(d, {"5", 12, "2.7\r1.2\r11.6\r", "9.6\r0.0029\rY7.8\r0.0033\rY"},
         seen);
  // The one Dialogue fills all three of the program's roles before the record. Only after this
  // call has returned is `seen` complete.
  ASSERT_EQ(RunProgram(d, d, d, record), 0);
  ASSERT_TRUE(d.scriptFinished());

  // The CSV, spreadsheet, page, SVG and PNG of one run.
  ASSERT_EQ(sink.files().size(), 5u);
  const std::string& csv = sink.files().at("run-001.csv");
  EXPECT_EQ(
      csv, ExpectedCsv("5.000000", {"2.700000", "1.200000", "11.600000"},
                       {"9.600000", "0.002900", "7.800000", "0.003300"}, seen));
  // The road's known figures, as a fixed point for the screens' own.
  EXPECT_TRUE(
      csv.starts_with("section,n,quantity,value,unit\nrun,,I,5.000000,mA\n"
                      "reading,1,t,25.00,°C\nreading,1,U,8.41,V\n"))
      << csv;
  // Table row 10 is the reading at 70 °C, T = 343 K: 1000 * 808000 * exp(-3828.3 / 343) is about
  // 11485.6, and the shape factor 11.6 / (2.7 * 1.2) / 3.58, about 1.00007, brings it to 11486.4.
  EXPECT_NE(csv.find("table,10,G,11486.378047,1/(Ohm*m)\n"), std::string::npos);
  EXPECT_TRUE(csv.ends_with("result,,Eg,0.7758,eV\n")) << csv;
  ExpectPngIsThePlot(sink.files().at("run-001.png"), seen.plot);
  EXPECT_EQ(LossReport(record, "bandgap"), "");
}

// Besides the odd dimensions, this run answers "n" to the first pair of points. Only 0.003 is then
// typed again, as 0.0031, and the next key already belongs to the second pair; the expected points
// hold the corrected value.
TEST(LabRecord, OffNominalRunOfFiveReadings) {
  MemorySink sink;
  LabRecord record(sink);
  Dialogue d;
  Seen seen;
  Script(
      d,
      {"7", 5, "2.705\r1.195\r11.605\r", "9.2\r0.003\rn0.0031\r8.1\r0.0033\rY"},
      seen);
  ASSERT_EQ(RunProgram(d, d, d, record), 0);
  // Guards the look at row 0 below. Cell 1 there is G, and 2129.190818 is what the nominal sample
  // gives at 25 °C, with T = 298 in the same formula.
  ASSERT_EQ(seen.tableRows.size(), 5u);
  EXPECT_EQ(
      sink.files().at("run-001.csv"),
      ExpectedCsv("7.000000", {"2.705000", "1.195000", "11.605000"},
                  {"9.200000", "0.003100", "8.100000", "0.003300"}, seen));
  // Off the nominal sample the current no longer cancels out of G.
  EXPECT_NE(seen.tableRows[0][1], "2129.190818");
  ExpectPngIsThePlot(sink.files().at("run-001.png"), seen.plot);
}

// Each check runs when the program asks for its next input, so it proves that the line was in the
// sink before the student could go on, not merely by the end of the run.
TEST(LabRecord, EachValueIsFiledAsTheRunTakesIt) {
  MemorySink sink;
  LabRecord record(sink);
  Dialogue d;
  // Fetches the file afresh on each call, since the record rewrites it as the run proceeds; at()
  // throws if the run has no CSV yet.
  const auto csv = [&sink] { return sink.files().at("run-001.csv"); };
  d.type("5\r");
  d.expect([&](const Dialogue::View&) {
     EXPECT_TRUE(csv().ends_with("run,,I,5.000000,mA\n")) << csv();
   }).type("25\r");
  d.expect([&](const Dialogue::View&) {
     EXPECT_TRUE(csv().ends_with("reading,1,U,8.41,V\n")) << csv();
   }).type("30\r");
  d.expect([&](const Dialogue::View&) {
     EXPECT_TRUE(csv().ends_with("reading,2,U,6.80,V\n")) << csv();
   })
      .key('\r')
      .type("35\r");
  // Breaks off after the third reading. The program ends with 255, and what was filed up to then
  // must still be there.
  d.ctrlBreak();
  EXPECT_EQ(RunProgram(d, d, d, record), 255);
  std::istringstream lines(csv());
  int count = 0;
  for (std::string line; std::getline(lines, line);) ++count;
  EXPECT_EQ(count, 2 + 3 * 2);  // header, I, three readings
  // The run stopped before the plot, so there is no picture.
  EXPECT_EQ(sink.files().count("run-001.png"), 0u);
}

// Up to 999 the number is padded to three digits. A wider one gets a letter for its extra digits:
// a for 4 digits, b for 5, g for 10, y for 28. From 29 digits on a z stands for 25 of them and
// another letter follows: 41 digits are 38 extra, 25 + 13, hence "zm". In the last case a letter
// that does not fit the width (a12), a leading zero after a letter (a0123), a lone z and a capital
// are all ignored.
TEST(LabRecord, NumbersFollowTheHighestInTheFolder) {
  const struct {
    std::vector<std::string> present;
    std::string next;
  } cases[] = {
      {{}, "run-001.csv"},
      {{"run-001.csv", "run-001.png"}, "run-002.csv"},
      {{"run-007.png", "run-003.csv"}, "run-008.csv"},
      {{"run-12.csv"}, "run-013.csv"},
      {{"run-999.csv"}, "run-a1000.csv"},
      {{"run-a1000.png", "run-999.csv"}, "run-a1001.csv"},
      {{"run-a9999.csv"}, "run-b10000.csv"},
      // Digits alone of any length, as a name made by hand has them, are
      // counted.
      {{"run-1000.csv", "run-999.csv"}, "run-a1001.csv"},
      {{"run-1000000000.csv", "run-005.csv"}, "run-g1000000001.csv"},
      {{"run-0042.png"}, "run-043.csv"},
      // A run's report counts as its CSV does, whichever file is left.
      {{"run-004.csv", "run-006.xlsx"}, "run-007.csv"},
      {{"run-009.html", "run-002.svg"}, "run-010.csv"},
      {{"run-" + std::string(40, '9') + ".csv"},
       "run-zm1" + std::string(40, '0') + ".csv"},
      {{"run-y" + std::string(28, '9') + ".csv"},
       "run-za1" + std::string(28, '0') + ".csv"},
      {{"notes.txt", "run-abc.csv", "run-5.txt", "run-.csv", "run-000.csv",
        ".run-009.csv.7.part", "xrun-004.csv", "run-a12.csv", "run-a0123.csv",
        "run-z1234.csv", "run-A1234.csv"},
       "run-001.csv"},
  };
  for (const auto& c : cases) {
    MemorySink sink;
    int error = 0;
    // The folder is filled before the record starts its run, and each file holds just "x", so that
    // an overwrite would show.
    for (const std::string& name : c.present)
      sink.write(name, "x", false, error);
    LabRecord record(sink);
    record.runStarted(RealValue::store(5));
    EXPECT_EQ(sink.files().count(c.next), 1u) << c.next;
    for (const std::string& name : c.present) {
      EXPECT_EQ(sink.files().at(name), "x") << name;  // never overwritten
    }
  }
}

// Plain string order puts "run-1000" before "run-999", because '1' sorts before '9'. The width
// letter mends that: letters sort after digits, so "run-a1000" follows "run-999".
TEST(LabRecord, NamesSortInTheOrderOfTheirNumbers) {
  // Around each change of width; each name is the one after the last.
  std::vector<std::string> highest = {"1",   "9",    "99",   "998",
                                      "999", "9998", "9999", "99999"};
  // Widths around the steps from y to za and from two letters to three, and one far beyond. Each
  // width adds two numbers: 99..98, whose successor has the same width, and 99..99, whose
  // successor is one digit wider. The list must keep rising, since the names are compared in this
  // order.
  for (const int digits : {27, 28, 29, 52, 53, 54, 200}) {
    const auto nines = static_cast<std::size_t>(digits);
    highest.push_back(std::string(nines - 1, '9') + "8");
    highest.push_back(std::string(nines, '9'));
  }
  std::vector<std::string> names;
  for (const std::string& number : highest) {
    MemorySink sink;
    int error = 0;
    sink.write("run-" + number + ".csv", "x", false, error);
    LabRecord record(sink);
    record.runStarted(RealValue::store(5));
    // The first file of a record is its CSV, the one that claims the number.
    names.push_back(record.files().front().name);
    MemorySink again;  // the name is read back as its number
    again.write(names.back(), "x", false, error);
    LabRecord next(again);
    next.runStarted(RealValue::store(5));
    // A name that was not recognised would not count, and numbering would start again at 001.
    EXPECT_NE(next.files().front().name, "run-001.csv") << names.back();
  }
  for (std::size_t i = 1; i < names.size(); ++i) {
    EXPECT_LT(names[i - 1], names[i]);
    // Dropping four characters removes ".csv". The PNG sorts after the CSV of its own run, and
    // must still come before the next run's CSV.
    EXPECT_LT(names[i - 1].substr(0, names[i - 1].size() - 4) + ".png",
              names[i]);
  }
  EXPECT_EQ(names[3], "run-999.csv");
  EXPECT_EQ(names[4], "run-a1000.csv");
}

// A folder whose listing is always empty, as it looks to two programs that
// read it at the same moment: only the exclusive create can keep them apart.
class BlindSink final : public RecordSink {
 public:
  // Keeps a reference only; the shared sink must outlive this one.
  explicit BlindSink(MemorySink& shared) : shared_(shared) {}
  std::vector<std::string> names() override { return {}; }
  Outcome write(const std::string& name, std::string_view bytes, bool replace,
                int& error) override {
    // `replace` is passed on unchanged, so a create that must not overwrite is still decided by
    // the shared files and not by the empty listing.
    return shared_.write(name, bytes, replace, error);
  }

 private:
  MemorySink& shared_;
};

// With the listing blind, both records begin at 001. The second finds that name taken and moves on
// to 002, and the first record's next run has to step past 002 to reach 003.
TEST(LabRecord, TwoProgramsOnOneFolderKeepTheirOwnFiles) {
  for (const bool listingSeesTheOther : {true, false}) {
    SCOPED_TRACE(listingSeesTheOther);
    MemorySink shared;
    BlindSink blindA(shared);
    BlindSink blindB(shared);
    // The cast gives both branches of ?: a common type; the two sinks are unrelated except through
    // RecordSink.
    LabRecord a(listingSeesTheOther ? static_cast<RecordSink&>(shared)
                                    : blindA);
    LabRecord b(listingSeesTheOther ? static_cast<RecordSink&>(shared)
                                    : blindB);
    a.runStarted(RealValue::store(5));
    b.runStarted(RealValue::store(7));
    a.readingTaken(1, "25.00", "8.41");
    b.readingTaken(1, "25.00", "11.77");
    Framebuffer plot;
    // The plots arrive in the opposite order to the starts, so a file has to follow its own record
    // and not the latest run.
    b.plotShown(plot);
    a.plotShown(plot);
    a.runStarted(RealValue::store(3));

    // A started run has a CSV, a spreadsheet and a page, and the plot adds a PNG: 4 + 4 for the
    // two plotted runs and 3 for the one just started.
    ASSERT_EQ(shared.files().size(), 11u);  // and each run's report
    const std::string& first = shared.files().at("run-001.csv");
    const std::string& second = shared.files().at("run-002.csv");
    EXPECT_NE(first.find("I,5.000000"), std::string::npos) << first;
    EXPECT_NE(first.find("U,8.41,"), std::string::npos) << first;
    // 11.77 was given to the other record only; finding it here would mean the two runs had mixed.
    EXPECT_EQ(first.find("11.77"), std::string::npos) << first;
    EXPECT_NE(second.find("I,7.000000"), std::string::npos) << second;
    EXPECT_NE(second.find("U,11.77,"), std::string::npos) << second;
    EXPECT_EQ(shared.files().count("run-001.png"), 1u);
    EXPECT_EQ(shared.files().count("run-002.png"), 1u);
    EXPECT_NE(shared.files().at("run-003.csv").find("I,3.000000"),
              std::string::npos);
    EXPECT_EQ(LossReport(a, "bandgap"), "");
    EXPECT_EQ(LossReport(b, "bandgap"), "");
  }
}

// Every write a record makes, in order, into memory.
class LoggingSink final : public RecordSink {
 public:
  std::vector<std::string> names() override { return files.names(); }
  Outcome write(const std::string& name, std::string_view bytes, bool replace,
                int& error) override {
    // Logged before the write is tried, so an attempt that is refused or fails counts too.
    log.push_back(name);
    return files.write(name, bytes, replace, error);
  }
  // The names in the order they were first written.
  std::vector<std::string> firstWritten() const {
    // A linear search keeps the order of first appearance, which a sorted set would lose.
    std::vector<std::string> out;
    for (const std::string& name : log) {
      if (std::find(out.begin(), out.end(), name) == out.end())
        out.push_back(name);
    }
    return out;
  }

  MemorySink files;
  std::vector<std::string> log;
};

TEST(LabRecord, HeldItWritesOnlyTheLatestVersionsInTheRunsOrder) {
  // As a writer that has fallen behind a whole run holds it: the same
  // files, started in the same order, with fewer writes.
  const RunPlan plan{"5", 12, "2.7\r1.2\r11.6\r",
                     "9.6\r0.0029\rY7.8\r0.0033\rY"};
  LoggingSink plain;
  LoggingSink held;
  // One clock for both: the report is dated, and the two runs may fall in
  // different seconds.
  const FixedContext clock;
  for (LoggingSink* sink : {&plain, &held}) {
    LabRecord record(*sink, clock);
    Dialogue d;
    Seen seen;
    Script(d, plan, seen);
    // Held before the program starts, so the whole run piles up; the plain sink gets every version
    // as it comes.
    if (sink == &held) record.hold();
    ASSERT_EQ(RunProgram(d, d, d, record), 0);
    // Lets out what hold() kept back, so it comes before the loss report and the comparisons. The
    // record that was not held goes through the same call.
    record.release();
    EXPECT_EQ(LossReport(record, "bandgap"), "");
  }
  EXPECT_EQ(held.files.files(), plain.files.files());
  EXPECT_EQ(held.firstWritten(), plain.firstWritten());
  // The same files in the same order would also come from a record that ignored hold(); only the
  // number of writes tells them apart.
  EXPECT_LT(held.log.size(), plain.log.size() / 2);
}

// A disk that fills up: the first `room` writes succeed, later ones fail
// until `freed` (if ever).
class FillingSink final : public RecordSink {
 public:
  FillingSink(int room, int freedAfter)
      : room_(room), freedAfter_(freedAfter) {}
  std::vector<std::string> names() override { return inner_.names(); }
  Outcome write(const std::string& name, std::string_view bytes, bool replace,
                int& error) override {
    // Failed attempts count as well, so `freedAfter` is measured in attempts and not in files
    // stored.
    ++writes_;
    // With room 9 and freedAfter 18, writes 1 to 9 succeed, 10 to 18 fail and those from 19 on
    // succeed. A freedAfter of 0 means the space never comes back.
    if (writes_ > room_ && (freedAfter_ == 0 || writes_ <= freedAfter_)) {
      // The reason in the expected reports comes from this code: "No space left on device" and its
      // Russian counterpart.
      error = ENOSPC;
      return Outcome::Failed;
    }
    return inner_.write(name, bytes, replace, error);
  }
  MemorySink inner_;

 private:
  int room_;
  int freedAfter_;
  int writes_ = 0;
};

TEST(LabRecord, AFullDiskNeverDisturbsTheExerciseAndIsReportedOnce) {
  const RunPlan plan{"5", 3, "2.7\r1.2\r11.6\r",
                     "9.6\r0.0029\rY7.8\r0.0033\rY"};
  // The reference run: the same script, against which the runs on a full disk are compared.
  Seen seenPlain;
  Dialogue plain;
  Script(plain, plan, seenPlain);
  ASSERT_EQ(plain.run(), 0);

  struct Case {
    int room;
    int freedAfter;
    // The whole expected text, empty when nothing was lost. Of the 31 CSV lines, 1 is the header,
    // 1 the current, 3 * 2 readings, 3 dimensions, 3 * 5 table cells, 4 points and 1 result. The 6
    // that were written are the header, the current and two readings of two lines.
    const char* report;
  };
  const Case cases[] = {
      // Full after the current and the first two readings (a CSV, a
      // spreadsheet and a page each).
      {9, 0,
       "bandgap: не всё записано в папку результатов:\n"
       "bandgap:   run-001.csv: записано строк 6 из 31 (нет места на диске)\n"
       "bandgap:   run-001.xlsx: записана только прежняя версия (нет места на "
       "диске)\n"
       "bandgap:   run-001.html: записана только прежняя версия (нет места на "
       "диске)\n"
       "bandgap:   run-001.svg: не записан (нет места на диске)\n"
       "bandgap:   run-001.png: не записан (нет места на диске)\n"
       "bandgap: the record is incomplete:\n"
       "bandgap:   run-001.csv: 6 of 31 lines written (No space left on "
       "device)\n"
       "bandgap:   run-001.xlsx: only an earlier version written (No space "
       "left on device)\n"
       "bandgap:   run-001.html: only an earlier version written (No space "
       "left on device)\n"
       "bandgap:   run-001.svg: not written (No space left on device)\n"
       "bandgap:   run-001.png: not written (No space left on device)\n"},
      // Full from the start: the number cannot even be claimed.
      {0, 0,
       "bandgap: не всё записано в папку результатов:\n"
       "bandgap:   run-001.csv: не записан (нет места на диске)\n"
       "bandgap:   run-001.xlsx: не записан (нет места на диске)\n"
       "bandgap:   run-001.html: не записан (нет места на диске)\n"
       "bandgap:   run-001.svg: не записан (нет места на диске)\n"
       "bandgap:   run-001.png: не записан (нет места на диске)\n"
       "bandgap: the record is incomplete:\n"
       "bandgap:   run-001.csv: not written (No space left on device)\n"
       "bandgap:   run-001.xlsx: not written (No space left on device)\n"
       "bandgap:   run-001.html: not written (No space left on device)\n"
       "bandgap:   run-001.svg: not written (No space left on device)\n"
       "bandgap:   run-001.png: not written (No space left on device)\n"},
      // Room again before the end: the last version holds everything.
      {9, 18, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    FillingSink sink(c.room, c.freedAfter);
    LabRecord record(sink);
    Seen seen;
    Dialogue d;
    Script(d, plan, seen);
    // Failed writes must not change the exit code; the loss shows only in the report.
    EXPECT_EQ(RunProgram(d, d, d, record), 0);
    EXPECT_TRUE(d.scriptFinished());
    // An equal number of reads means that the failure caused no extra question or pause.
    EXPECT_EQ(d.reads(), plain.reads());
    EXPECT_EQ(d.lastText().cells, plain.lastText().cells);
    EXPECT_EQ(seen.tableRows, seenPlain.tableRows);
    EXPECT_EQ(seen.eg, seenPlain.eg);
    EXPECT_EQ(LossReport(record, "bandgap"), c.report);
    // What the disk holds is a whole earlier version, never a torn one.
    if (sink.inner_.files().count("run-001.csv") != 0) {
      // Each CSV line ends in a line feed, so a file cut off inside a line would fail the next
      // check. With no room at all there is no such file to look at.
      const std::string& kept = sink.inner_.files().at("run-001.csv");
      EXPECT_TRUE(kept.ends_with("\n"));
    }
  }
}

}  // namespace
