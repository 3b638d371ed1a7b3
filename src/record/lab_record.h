#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "record/record_context.h"
#include "record/record_sink.h"
#include "record/run_sheet.h"
#include "run/run_recorder.h"
#include "words/words.h"

// The record a student hands in: for each run, run-NNN.csv with what the
// run took, and the report made of it: run-NNN.xlsx (the spreadsheet),
// run-NNN.html (the page to hand in) and, once there is a table,
// run-NNN.svg (the plot to print); all rewritten whole after each value,
// so a run cut short keeps what it had. run-NNN.png holds the plot as the
// screen showed it. NNN follows the highest number already in the sink
// (001..999, then a1000..a9999, b10000..: see NumberInName). The report
// is dated by `context`, names its student, and speaks `words`' language
// (the table the program is given).
// A file that cannot be written never stops the exercise: the loss is
// kept in files().
class LabRecord final : public RunRecorder {
 public:
  explicit LabRecord(RecordSink& sink,
                     const RecordContext& context = SystemContext(),
                     const Words& words = WordsFor(kDefaultLanguage))
      : sink_(sink), context_(context), words_(words) {}

  void runStarted(RealValue current) override;
  void readingTaken(int k, std::string_view tC, std::string_view U) override;
  void dimensionsAccepted(RealValue a, RealValue b, RealValue l) override;
  void tableShown(const std::vector<TableRowText>& rows) override;
  void plotShown(const Framebuffer& pixels) override;
  void bandGapEvaluated(const PlotReadings& points,
                        std::string_view eg) override;

  // A file of a run and how much of it the sink holds.
  struct FileState {
    std::string name;
    // The CSV's lines (for the report's files: the lines of the CSV their
    // version holds too); 1 for the picture.
    int linesWanted = 0;
    int linesWritten = 0;
    int error = 0;  // errno of the first failure
  };
  // Every file of every run so far, in order.
  const std::vector<FileState>& files() const { return files_; }

  // While held, a new version of the run's files that would replace the
  // one before waits; release() writes the latest. So a writer that has
  // fallen behind the run writes only the last of the versions it has in
  // hand. What starts a file (a run, the picture) writes what waits first,
  // so that the files still come in the run's order.
  void hold() { held_ = true; }
  void release();
  // Whether a version waits for release().
  bool versionWaits() const { return waiting_; }

  // The CSV's first line.
  static constexpr std::string_view kHeader = "section,n,quantity,value,unit\n";

 private:
  // Adds lines to the CSV, then puts the new version in the sink: once per
  // call of the run, which comes before the next wait for a key.
  template <typename AddLines>
  void file(AddLines addLines);
  void addLine(std::string_view section, int n, std::string_view quantity,
               std::string_view value, std::string_view unit);
  void publishCsv();
  // Writes the versions that wait (see hold()).
  void publishWaiting();
  // The report's files of the run in hand, as the sheet now stands.
  void publishReport();
  std::string fileName(std::string_view extension) const;
  // Gives up a failure to the state instead of to the run.
  template <typename Step>
  void guarded(FileState& file, Step step);

  // A file of the report of the run in hand.
  struct Document {
    std::string extension;
    std::size_t file;  // in files_
    bool claimed = false;
  };
  void publish(Document& document, const std::string& bytes);

  RecordSink& sink_;
  const RecordContext& context_;
  const Words& words_;
  RunSheet sheet_;
  std::vector<Document> documents_;
  std::string number_;    // of the run in hand, in digits; none before
  bool claimed_ = false;  // its CSV name is ours
  bool held_ = false;
  bool waiting_ = false;  // a version of the run's files waits for release()
  std::string csv_;
  int lines_ = 0;
  std::vector<FileState> files_;  // of all runs, in order
  std::size_t csvFile_ = 0;       // index of the CSV of the run in hand
};
