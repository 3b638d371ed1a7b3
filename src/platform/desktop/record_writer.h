#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "record/lab_record.h"
#include "run/run_recorder.h"

// The record kept beside the exercise, never in its way: each call of the
// run is copied and made on the record by a thread of its own, in the
// order the run made them, so that a slow folder (a network home, a USB
// stick) never holds up a key. The calls that came while the thread was
// writing are made together, the record held meanwhile, so that only the
// latest version of each file is written. finish() waits for all of them;
// the programs call it (through ProgramStart) before they report what the
// record lost and exit, on every path.
class RecordWriter final : public RunRecorder {
 public:
  explicit RecordWriter(LabRecord& record);
  ~RecordWriter() override;  // finishes
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  void runStarted(RealValue current) override;
  void readingTaken(int k, std::string_view tC, std::string_view U) override;
  void dimensionsAccepted(RealValue a, RealValue b, RealValue l) override;
  void tableShown(const std::vector<TableRowText>& rows) override;
  void plotShown(const Framebuffer& pixels) override;
  void bandGapEvaluated(const PlotReadings& points,
                        std::string_view eg) override;

  // Returns once every call so far has been made on the record.
  void finish();
  // The same, but gives up after `within`: whether all was made.
  bool finish(std::chrono::milliseconds within);

 private:
  using Call = std::function<void(RunRecorder&)>;
  void post(Call call);
  void work();

  LabRecord& record_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Call> calls_;
  bool busy_ = false;  // calls taken off calls_ are being made
  bool stopping_ = false;
  std::thread thread_;
};
