#include "record/lab_record.h"

#include <cerrno>
#include <exception>

#include "number/fixed_format.h"
#include "record/png_image.h"

namespace {

// As many tries at a free number as two programs racing can need and then
// some; past them the folder is taken to be refusing.
constexpr int kNumberTries = 1000;

std::string_view WithoutBlanks(std::string_view shown) {
  while (!shown.empty() && shown.front() == ' ') shown.remove_prefix(1);
  return shown;
}

// A stored value the screens do not show formatted: with the six decimals
// of the results table.
std::string Stored(RealValue v) {
  return std::string(WithoutBlanks(FixedFormat(v, 1, 6)));
}

// The number of a record file's name (run-NNN.csv or run-NNN.png), or 0.
int RunNumberOf(std::string_view name) {
  constexpr std::string_view kPrefix = "run-";
  if (name.substr(0, kPrefix.size()) != kPrefix) return 0;
  name.remove_prefix(kPrefix.size());
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot > 9) return 0;
  const std::string_view extension = name.substr(dot);
  if (extension != ".csv" && extension != ".png") return 0;
  int n = 0;
  for (const char c : name.substr(0, dot)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

std::string LabRecord::fileName(std::string_view extension) const {
  std::string digits = std::to_string(number_);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "run-" + digits + "." + std::string(extension);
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
  if (number_ == 0) return;  // values before any run: nothing to file
  guarded(files_[csvFile_], [&] {
    addLines();
    publishCsv();
  });
}

void LabRecord::runStarted(RealValue current) {
  int highest = 0;
  for (const std::string& name : sink_.names()) {
    const int n = RunNumberOf(name);
    if (n > highest) highest = n;
  }
  number_ = highest + 1;
  claimed_ = false;
  csv_ = std::string(kHeader);
  lines_ = 1;
  csvFile_ = files_.size();
  files_.push_back({fileName("csv")});
  file([&] { addLine("run", 0, "I", Stored(current), "mA"); });
}

void LabRecord::readingTaken(int k, std::string_view tC, std::string_view U) {
  file([&] {
    addLine("reading", k, "t", WithoutBlanks(tC), "°C");
    addLine("reading", k, "U", WithoutBlanks(U), "V");
  });
}

void LabRecord::dimensionsAccepted(RealValue a, RealValue b, RealValue l) {
  file([&] {
    addLine("dimensions", 0, "a", Stored(a), "mm");
    addLine("dimensions", 0, "b", Stored(b), "mm");
    addLine("dimensions", 0, "l", Stored(l), "mm");
  });
}

void LabRecord::tableShown(const std::vector<TableRowText>& rows) {
  file([&] {
    int j = 0;
    for (const TableRowText& row : rows) {
      ++j;
      addLine("table", j, "t", WithoutBlanks(row.tC), "°C");
      addLine("table", j, "G", WithoutBlanks(row.G), "1/(Ohm*m)");
      addLine("table", j, "T", WithoutBlanks(row.TK), "K");
      addLine("table", j, "1/T", WithoutBlanks(row.invT), "1/K");
      addLine("table", j, "lnG", WithoutBlanks(row.lnG), "");
    }
  });
}

void LabRecord::bandGapEvaluated(const PlotReadings& p, std::string_view eg) {
  file([&] {
    addLine("points", 0, "ln1", Stored(p.ln1), "");
    addLine("points", 0, "1/T1", Stored(p.invT1), "1/K");
    addLine("points", 0, "ln2", Stored(p.ln2), "");
    addLine("points", 0, "1/T2", Stored(p.invT2), "1/K");
    addLine("result", 0, "Eg", WithoutBlanks(eg), "eV");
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
        ++number_;
        file.name = fileName("csv");
        continue;
      case RecordSink::Outcome::Failed:
        if (file.error == 0) file.error = error;
        return;
    }
  }
  if (file.error == 0) file.error = EEXIST;
}

void LabRecord::plotShown(const Framebuffer& pixels) {
  if (number_ == 0) return;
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
