// The cost of the lab record: the calls of one whole run (the current,
// twelve readings, the dimensions, the table, the plot, Eg), captured from
// the program and replayed into the record on a real folder ($TMPDIR or
// /tmp), each version of the CSV and of the report's files (spreadsheet,
// page, plot) flushed to the disk, put in place and the folder flushed
// after it; what those flushes alone cost for the versions of one run; the
// same run into memory, where only the making of the files counts; the
// plot's PNG alone; and, for scale, one full repaint of the table screen
// in the terminal. And whether a run costs more after many: the same run
// after N runs in the same memory and, by another program before, in the
// same folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "control/program.h"
#include "platform/desktop/directory_sink.h"
#include "platform/terminal/screen_renderer.h"
#include "record/lab_record.h"
#include "record/memory_sink.h"
#include "record/png_image.h"
#include "support/dialogue.h"
#include "support/student.h"

namespace {

namespace fs = std::filesystem;

// Keeps each call of a run, to be made again on another recorder.
class CapturedRun final : public RunRecorder {
 public:
  void runStarted(RealValue current) override {
    calls.emplace_back([=](RunRecorder& r) { r.runStarted(current); });
  }
  void readingTaken(int k, std::string_view tC, std::string_view U) override {
    calls.emplace_back([=, t = std::string(tC), u = std::string(U)](
                           RunRecorder& r) { r.readingTaken(k, t, u); });
  }
  void dimensionsAccepted(RealValue a, RealValue b, RealValue l) override {
    calls.emplace_back([=](RunRecorder& r) { r.dimensionsAccepted(a, b, l); });
  }
  void tableShown(const std::vector<TableRowText>& rows) override {
    calls.emplace_back([=](RunRecorder& r) { r.tableShown(rows); });
  }
  void plotShown(const Framebuffer& pixels) override {
    plot = pixels;
    calls.emplace_back([this](RunRecorder& r) { r.plotShown(plot); });
  }
  void bandGapEvaluated(const PlotReadings& points,
                        std::string_view eg) override {
    calls.emplace_back([=, e = std::string(eg)](RunRecorder& r) {
      r.bandGapEvaluated(points, e);
    });
  }

  std::vector<std::function<void(RunRecorder&)>> calls;
  Framebuffer plot;
  TextScreen table;
};

// The typical road, all twelve readings, through Eg.
CapturedRun& TypicalRun() {
  static CapturedRun run = [] {
    CapturedRun captured;
    Dialogue d;
    d.follow(student::ToTheTable("5", 12));
    d.expect([&](const Dialogue::View& v) { captured.table = *v.text; });
    d.follow(student::PastTheTable() + student::PastThePlot() +
             student::TypicalEvaluation() + student::Leave());
    RunProgram(d, d, d, captured);
    return captured;
  }();
  return run;
}

// A folder of the benchmark's own in $TMPDIR (or /tmp).
fs::path TempFolder(const std::string& what) {
  const char* tmp = std::getenv("TMPDIR");
  return fs::path(tmp != nullptr ? tmp : "/tmp") /
         ("bandgap-record-bench-" + what + "-" + std::to_string(getpid()));
}

void BM_RecordWholeRun(benchmark::State& state) {
  const CapturedRun& run = TypicalRun();
  const fs::path folder = TempFolder("run");
  fs::create_directories(folder);
  int error = 0;
  const auto sink = DirectorySink::Open(folder.string(), error);
  if (!sink) {
    state.SkipWithError("the folder takes no files");
    return;
  }
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    LabRecord record(*sink);
    for (const auto& call : run.calls) call(record);
    state.PauseTiming();
    for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
    state.ResumeTiming();
  }
  state.counters["steps"] = static_cast<double>(run.calls.size());
  fs::remove_all(folder);
}
BENCHMARK(BM_RecordWholeRun)->Unit(benchmark::kMicrosecond);

void BM_RecordWholeRunInMemory(benchmark::State& state) {
  const CapturedRun& run = TypicalRun();
  std::size_t bytes = 0;
  long writes = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    MemorySink sink;
    LabRecord record(sink);
    for (const auto& call : run.calls) call(record);
    bytes = 0;
    for (const auto& [name, file] : sink.files()) bytes += file.size();
    writes = sink.writes();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["writes"] = static_cast<double>(writes);
}
BENCHMARK(BM_RecordWholeRunInMemory)->Unit(benchmark::kMicrosecond);

// The flushes of one run's versions, as the record makes them: a file's
// data (fdatasync) and then the folder (fsync), once per version, as many
// as the run writes.
void BM_RecordWholeRunFlushes(benchmark::State& state) {
  MemorySink counted;
  {
    LabRecord record(counted);
    for (const auto& call : TypicalRun().calls) call(record);
  }
  const auto versions = static_cast<std::size_t>(counted.writes());
  const fs::path folder = TempFolder("flushes");
  fs::create_directories(folder);
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int fd = open((folder / "version").c_str(),
                      O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (dir < 0 || fd < 0) {
    state.SkipWithError("the folder takes no files");
    return;
  }
  const std::string line = "reading,1,U,8.41,V\n";
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    for (std::size_t v = 0; v < versions; ++v) {
      // Something new to flush each time, as each version is.
      if (write(fd, line.data(), line.size()) < 0 || fdatasync(fd) != 0 ||
          fsync(dir) != 0) {
        state.SkipWithError("a flush failed");
        break;
      }
    }
  }
  state.counters["versions"] = static_cast<double>(versions);
  close(fd);
  close(dir);
  fs::remove_all(folder);
}
BENCHMARK(BM_RecordWholeRunFlushes)->Unit(benchmark::kMicrosecond);

// N short runs (the current and one reading) in `record`.
void ShortRuns(LabRecord& record, long runs) {
  for (long i = 0; i < runs; ++i) {
    record.runStarted(RealValue::store(5));
    record.readingTaken(1, "25", "8.4100");
  }
}

// A folder of the benchmark's own, `folder`, that holds state.range(0)
// short runs of another program's, and the sink that writes into it; null,
// the benchmark skipped, where the folder takes no files.
std::unique_ptr<DirectorySink> FolderOfRuns(benchmark::State& state,
                                            const std::string& what,
                                            fs::path& folder) {
  folder = TempFolder(what + "-" + std::to_string(state.range(0)));
  fs::create_directories(folder);
  int error = 0;
  auto sink = DirectorySink::Open(folder.string(), error);
  if (!sink) {
    state.SkipWithError("the folder takes no files");
    return nullptr;
  }
  {
    LabRecord record(*sink);
    ShortRuns(record, state.range(0));
  }
  return sink;
}

// The typical run after state.range(0) short runs in the same memory, as
// the web page keeps a session's runs (and the sessions' before).
void BM_RecordRunAfterRunsInMemory(benchmark::State& state) {
  const CapturedRun& run = TypicalRun();
  MemorySink before;
  {
    LabRecord record(before);
    ShortRuns(record, state.range(0));
  }
  MemorySink sink;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    state.PauseTiming();
    sink = before;
    state.ResumeTiming();
    LabRecord record(sink);
    for (const auto& call : run.calls) call(record);
  }
  state.counters["files"] = static_cast<double>(before.files().size());
}
BENCHMARK(BM_RecordRunAfterRunsInMemory)
    ->Arg(0)
    ->Arg(250)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

// The typical run into a folder that holds state.range(0) short runs of
// another program's.
void BM_RecordRunAfterRunsInFolder(benchmark::State& state) {
  const CapturedRun& run = TypicalRun();
  fs::path folder;
  const auto sink = FolderOfRuns(state, "after", folder);
  if (!sink) return;
  std::set<fs::path> earlier;
  for (const auto& e : fs::directory_iterator(folder)) earlier.insert(e.path());
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    {
      LabRecord record(*sink);
      for (const auto& call : run.calls) call(record);
    }
    state.PauseTiming();
    for (const auto& e : fs::directory_iterator(folder)) {
      if (earlier.count(e.path()) == 0) fs::remove(e.path());
    }
    state.ResumeTiming();
  }
  state.counters["files"] = static_cast<double>(earlier.size());
  fs::remove_all(folder);
}
BENCHMARK(BM_RecordRunAfterRunsInFolder)
    ->Arg(0)
    ->Arg(250)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

// What a run's number is found from: the names in a folder of
// state.range(0) short runs, read once at each run's start.
void BM_FolderNamesAfterRuns(benchmark::State& state) {
  fs::path folder;
  const auto sink = FolderOfRuns(state, "names", folder);
  if (!sink) return;
  std::size_t names = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    names = sink->names().size();
  }
  state.counters["names"] = static_cast<double>(names);
  fs::remove_all(folder);
}
BENCHMARK(BM_FolderNamesAfterRuns)
    ->Arg(0)
    ->Arg(250)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

void BM_PlotPng(benchmark::State& state) {
  const Framebuffer& plot = TypicalRun().plot;
  std::size_t size = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    const std::string png = EncodePng(plot);
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_PlotPng)->Unit(benchmark::kMicrosecond);

void BM_TableScreenRepaint(benchmark::State& state) {
  const TextScreen& table = TypicalRun().table;
  ScreenRenderer renderer;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    renderer.invalidate();
    const std::string out = renderer.render(table, 80, 25);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_TableScreenRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
