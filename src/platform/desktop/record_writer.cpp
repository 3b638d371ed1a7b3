#include "platform/desktop/record_writer.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

namespace {

// The calls handed over and not yet made, as a signal handler may read it.
std::atomic<std::size_t> unfinished{0};
static_assert(std::atomic<std::size_t>::is_always_lock_free);

// The signals that end a program which leaves them their default effect
// (the window program), and how long one waits for the record: enough for
// a slow folder's last few versions, bounded for a folder that hangs.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGTERM};
constexpr long kSignalWaitMs = 10000;

// Lets the record finish, then ends the process by `signo` as its default
// action would have: the parent sees the same signal.
void FinishThenEnd(int signo) {
  for (long waited = 0; waited < kSignalWaitMs && unfinished.load() != 0;
       waited += 10) {
    timespec tick{0, 10 * 1000 * 1000};
    nanosleep(&tick, nullptr);
  }
  signal(signo, SIG_DFL);
  raise(signo);  // blocked until this handler returns, then taken
}

}  // namespace

RecordWriter::RecordWriter(LabRecord& record) : record_(record) {
  // Where a frontend takes the ending signals itself (the terminal's), it
  // replaces these handlers and finishes the record on its way out; where
  // it leaves them to end the program, they wait for the record first. A
  // signal ignored (nohup) stays ignored.
  for (const int signo : kEndingSignals) {
    struct sigaction now {};
    if (sigaction(signo, nullptr, &now) != 0 || now.sa_handler != SIG_DFL)
      continue;
    struct sigaction finish {};
    finish.sa_handler = FinishThenEnd;
    sigemptyset(&finish.sa_mask);
    sigaction(signo, &finish, nullptr);
  }
  // Signals are the key wait's to take (a pipe, an interrupted read): the
  // thread is made with all of them blocked, and keeps them so.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  thread_ = std::thread([this] { work(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

RecordWriter::~RecordWriter() {
  for (const int signo : kEndingSignals) {
    struct sigaction now {};
    if (sigaction(signo, nullptr, &now) == 0 && now.sa_handler == FinishThenEnd)
      signal(signo, SIG_DFL);
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void RecordWriter::post(Call call) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
    ++unfinished;
  }
  changed_.notify_all();
}

void RecordWriter::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return calls_.empty() && !busy_; });
}

bool RecordWriter::finish(std::chrono::milliseconds within) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, within,
                           [this] { return calls_.empty() && !busy_; });
}

void RecordWriter::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !calls_.empty() || stopping_; });
    if (calls_.empty()) return;  // stopping, with nothing left to make
    std::deque<Call> batch;
    batch.swap(calls_);
    busy_ = true;
    lock.unlock();
    // The record keeps its own failures; nothing may end the thread but
    // the end.
    record_.hold();
    for (const Call& call : batch) {
      try {
        call(record_);
      } catch (...) {
      }
    }
    try {
      record_.release();
    } catch (...) {
    }
    unfinished -= batch.size();
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

void RecordWriter::runStarted(RealValue current) {
  post([=](RunRecorder& r) { r.runStarted(current); });
}

void RecordWriter::readingTaken(int k, std::string_view tC,
                                std::string_view U) {
  post([k, t = std::string(tC), u = std::string(U)](RunRecorder& r) {
    r.readingTaken(k, t, u);
  });
}

void RecordWriter::dimensionsAccepted(RealValue a, RealValue b, RealValue l) {
  post([=](RunRecorder& r) { r.dimensionsAccepted(a, b, l); });
}

void RecordWriter::tableShown(const std::vector<TableRowText>& rows) {
  post([rows](RunRecorder& r) { r.tableShown(rows); });
}

void RecordWriter::plotShown(const Framebuffer& pixels) {
  post([pixels](RunRecorder& r) { r.plotShown(pixels); });
}

void RecordWriter::bandGapEvaluated(const PlotReadings& points,
                                    std::string_view eg) {
  post([points, e = std::string(eg)](RunRecorder& r) {
    r.bandGapEvaluated(points, e);
  });
}
