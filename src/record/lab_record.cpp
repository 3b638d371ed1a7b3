#include "record/lab_record.h"

#include <cerrno>
#include <exception>

#include "number/digits.h"
#include "number/fixed_format.h"
#include "record/png_image.h"
#include "record/run_plot_svg.h"
#include "record/run_report_page.h"
#include "record/run_workbook.h"

namespace {

// As many tries at a free number as two programs racing can need and then
// some; past them the folder is taken to be refusing.
constexpr int kNumberTries = 1000;

std::string_view WithoutLeadingBlanks(std::string_view shown) {
  while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
  return shown;
}

// A stored value the screens do not show formatted: with the six decimals
// of the results table.
std::string Stored(RealValue v) {
  return std::string(WithoutLeadingBlanks(FixedFormat(v, 1, 6)));
}

// Run numbers are kept as their decimal digits (no leading zero), so that
// every number a name can hold is counted and followed, however long.

// The next number after `digits`.
std::string NextNumber(std::string digits) {
  digits.push_back('0');  // room for a carry out of the top
  digits.resize(AddOneToDigits(digits.data(), digits.size() - 1));
  return digits;
}

// Whether number `a` is below number `b`.
bool Below(std::string_view a, std::string_view b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

bool AllDigits(std::string_view s) {
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return !s.empty();
}

// A run's place in its file names. Numbers up to 999 have three digits;
// longer ones follow a mark of how many digits they have: a letter, a for
// 4 up to y for 28, and for every 25 digits more a z before it (za for 29,
// zza for 54). Names then sort by their bytes alone (ls, a file manager, a
// ZIP archive's listing) in the order of their numbers: a digit comes
// before any letter, a shorter number's mark before a longer one's, and
// numbers of one mark have as many digits. Digits alone could not do it
// past 999: run-1000 sorts before run-999, and a wider field from 1000 on
// as well.
constexpr std::size_t kPlainDigits = 3;
constexpr std::size_t kMarks = 25;  // a..y; z adds kMarks digits

std::string NumberInName(const std::string& digits) {
  if (digits.size() <= kPlainDigits) {
    return std::string(kPlainDigits - digits.size(), '0') + digits;
  }
  const std::size_t beyond = digits.size() - kPlainDigits - 1;
  return std::string(beyond / kMarks, 'z') +
         static_cast<char>('a' + beyond % kMarks) + digits;
}

// The extensions of a run's files.
constexpr std::string_view kExtensions[] = {".csv", ".png", ".xlsx", ".svg",
                                            ".html"};

bool IsRunExtension(std::string_view extension) {
  for (const std::string_view e : kExtensions) {
    if (e == extension) return true;
  }
  return false;
}

// The number of a record file's name (run-NNN.csv, .png, .xlsx, .svg or
// .html) as NumberInName writes it, or of digits alone of any length
// (run-12.csv, a name made by hand); empty for any other name.
std::string RunNumberOf(std::string_view name) {
  constexpr std::string_view kPrefix = "run-";
  if (!name.starts_with(kPrefix)) return {};
  name.remove_prefix(kPrefix.size());
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view extension = name.substr(dot);
  if (!IsRunExtension(extension)) return {};
  std::string_view number = name.substr(0, dot);
  if (AllDigits(number)) {
    while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
    return number == "0" ? std::string() : std::string(number);
  }
  std::size_t length = kPlainDigits + 1;
  while (!number.empty() && number.front() == 'z') {
    length += kMarks;
    number.remove_prefix(1);
  }
  if (number.empty() || number.front() < 'a' ||
      number.front() >= 'a' + static_cast<int>(kMarks)) {
    return {};
  }
  length += static_cast<std::size_t>(number.front() - 'a');
  number.remove_prefix(1);
  if (number.size() != length || !AllDigits(number) || number.front() == '0')
    return {};
  return std::string(number);
}

// Whether every file of the run after number `digits` has a name that the
// sink can hold.
bool NextFitsIn(const std::string& digits, std::size_t longest) {
  const std::string next = "run-" + NumberInName(NextNumber(digits));
  for (const std::string_view e : kExtensions) {
    if (next.size() + e.size() > longest) return false;
  }
  return true;
}

}  // namespace

std::string LabRecord::fileName(std::string_view extension) const {
  return "run-" + NumberInName(number_) + "." + std::string(extension);
}

template <typename Step>
void LabRecord::guarded(FileState& file, Step step) {
  try {
    step();
  } catch (const std::exception&) {  // out of memory, the picture's coder
    if (file.error == 0) file.error = ENOMEM;
  }
}

template <typename AddLines>
void LabRecord::file(AddLines addLines) {
  if (number_.empty()) return;  // values before any run: nothing to file
  guarded(files_[csvFile_], [&] {
    addLines();
    // The first version claims the run's number: never put off.
    if (held_ && claimed_) {
      waiting_ = true;
      return;
    }
    publishCsv();
  });
  if (!waiting_) publishReport();
}

void LabRecord::release() {
  held_ = false;
  publishWaiting();
}

void LabRecord::publishWaiting() {
  if (!waiting_) return;
  waiting_ = false;
  guarded(files_[csvFile_], [&] { publishCsv(); });
  publishReport();
}

void LabRecord::runStarted(RealValue current) {
  publishWaiting();  // the run before's
  // A number so long that the next one's names could not be made (a name
  // planted to stop the record) is passed over: the runs go on from the
  // highest number that can be followed.
  std::string highest = "0";
  const std::size_t longest = sink_.longestName();
  for (const std::string& name : sink_.names()) {
    const std::string n = RunNumberOf(name);
    if (!n.empty() && Below(highest, n) && NextFitsIn(n, longest)) highest = n;
  }
  number_ = NextNumber(highest);
  claimed_ = false;
  csv_ = std::string(kHeader);
  lines_ = 1;
  csvFile_ = files_.size();
  files_.push_back({fileName("csv")});
  sheet_ = RunSheet{};
  sheet_.started = context_.now();
  sheet_.current = Stored(current);
  documents_.clear();
  for (const char* extension : {"xlsx", "html"}) {
    documents_.push_back({extension, files_.size()});
    files_.push_back({fileName(extension)});
  }
  file([&] { addLine("run", 0, "I", sheet_.current, "mA"); });
}

void LabRecord::readingTaken(int k, std::string_view tC, std::string_view U) {
  sheet_.readings.push_back({std::string(WithoutLeadingBlanks(tC)),
                             std::string(WithoutLeadingBlanks(U))});
  file([&] {
    addLine("reading", k, "t", sheet_.readings.back().tC, "°C");
    addLine("reading", k, "U", sheet_.readings.back().U, "V");
  });
}

void LabRecord::dimensionsAccepted(RealValue a, RealValue b, RealValue l) {
  sheet_.dimensions = {Stored(a), Stored(b), Stored(l)};
  file([&] {
    addLine("dimensions", 0, "a", sheet_.dimensions[0], "mm");
    addLine("dimensions", 0, "b", sheet_.dimensions[1], "mm");
    addLine("dimensions", 0, "l", sheet_.dimensions[2], "mm");
  });
}

void LabRecord::tableShown(const std::vector<TableRowText>& rows) {
  sheet_.table.clear();
  for (const TableRowText& row : rows) {
    sheet_.table.push_back({std::string(WithoutLeadingBlanks(row.tC)),
                            std::string(WithoutLeadingBlanks(row.G)),
                            std::string(WithoutLeadingBlanks(row.TK)),
                            std::string(WithoutLeadingBlanks(row.invT)),
                            std::string(WithoutLeadingBlanks(row.lnG))});
  }
  if (!number_.empty()) {
    documents_.push_back({"svg", files_.size()});
    files_.push_back({fileName("svg")});
  }
  file([&] {
    int j = 0;
    for (const TableRowText& row : sheet_.table) {
      ++j;
      addLine("table", j, "t", row.tC, "°C");
      addLine("table", j, "G", row.G, "1/(Ohm*m)");
      addLine("table", j, "T", row.TK, "K");
      addLine("table", j, "1/T", row.invT, "1/K");
      addLine("table", j, "lnG", row.lnG, "");
    }
  });
}

void LabRecord::bandGapEvaluated(const PlotReadings& p, std::string_view eg) {
  sheet_.points = {Stored(p.ln1), Stored(p.invT1), Stored(p.ln2),
                   Stored(p.invT2)};
  sheet_.eg = WithoutLeadingBlanks(eg);
  file([&] {
    addLine("points", 0, "ln1", sheet_.points[0], "");
    addLine("points", 0, "1/T1", sheet_.points[1], "1/K");
    addLine("points", 0, "ln2", sheet_.points[2], "");
    addLine("points", 0, "1/T2", sheet_.points[3], "1/K");
    addLine("result", 0, "Eg", sheet_.eg, "eV");
  });
}

void LabRecord::addLine(std::string_view section, int n,
                        std::string_view quantity, std::string_view value,
                        std::string_view unit) {
  csv_ += section;
  csv_ += ',';
  if (n > 0) csv_ += std::to_string(n);
  csv_ += ',';
  csv_ += quantity;
  csv_ += ',';
  csv_ += value;
  csv_ += ',';
  csv_ += unit;
  csv_ += '\n';
  ++lines_;
}

void LabRecord::publishCsv() {
  FileState& file = files_[csvFile_];
  file.linesWanted = lines_;
  int error = 0;
  if (claimed_) {
    if (sink_.write(file.name, csv_, true, error) ==
        RecordSink::Outcome::Written) {
      file.linesWritten = lines_;
    } else if (file.error == 0) {
      file.error = error;
    }
    return;
  }
  // The first version claims the number: another program may have taken
  // it since the names were read, and then the next one is tried.
  for (int tries = 0; tries < kNumberTries; ++tries) {
    switch (sink_.write(file.name, csv_, false, error)) {
      case RecordSink::Outcome::Written:
        claimed_ = true;
        file.linesWritten = lines_;
        return;
      case RecordSink::Outcome::Exists:
        number_ = NextNumber(number_);
        file.name = fileName("csv");
        continue;
      case RecordSink::Outcome::Failed:
        if (file.error == 0) file.error = error;
        return;
    }
  }
  if (file.error == 0) file.error = EEXIST;
}

void LabRecord::publishReport() {
  sheet_.number = number_;
  sheet_.student = context_.student();
  for (Document& document : documents_) {
    FileState& file = files_[document.file];
    file.linesWanted = lines_;
    // Without its CSV the run has no number of its own to file them under.
    if (!claimed_) {
      if (file.error == 0) file.error = files_[csvFile_].error;
      continue;
    }
    guarded(file, [&] {
      if (document.extension == "xlsx") {
        publish(document, RunWorkbook(sheet_, words_.report));
      } else if (document.extension == "svg") {
        publish(document, RunPlotSvg(sheet_, words_.report));
      } else {
        publish(document, RunReportPage(sheet_, words_,
                                        RunPlotSvg(sheet_, words_.report)));
      }
    });
  }
}

void LabRecord::publish(Document& document, const std::string& bytes) {
  FileState& file = files_[document.file];
  // The number is the CSV's, claimed by now: a file of the report under it
  // that is not this program's is another's, and stays.
  if (!document.claimed) file.name = fileName(document.extension);
  int error = 0;
  switch (sink_.write(file.name, bytes, document.claimed, error)) {
    case RecordSink::Outcome::Written:
      document.claimed = true;
      file.linesWritten = lines_;
      break;
    case RecordSink::Outcome::Exists:
      if (file.error == 0) file.error = EEXIST;
      break;
    case RecordSink::Outcome::Failed:
      if (file.error == 0) file.error = error;
      break;
  }
}

void LabRecord::plotShown(const Framebuffer& pixels) {
  if (number_.empty()) return;
  publishWaiting();
  files_.push_back({fileName("png"), 1, 0, 0});
  FileState& file = files_.back();
  guarded(file, [&] {
    int error = 0;
    switch (sink_.write(file.name, EncodePng(pixels), false, error)) {
      case RecordSink::Outcome::Written:
        file.linesWritten = 1;
        break;
      case RecordSink::Outcome::Exists:
        file.error = EEXIST;
        break;
      case RecordSink::Outcome::Failed:
        file.error = error;
        break;
    }
  });
}
