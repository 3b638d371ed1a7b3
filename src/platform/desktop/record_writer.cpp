#include "platform/desktop/record_writer.h"

#include <pthread.h>
#include <signal.h>

#include <string>
#include <utility>

RecordWriter::RecordWriter(RunRecorder& record) : record_(record) {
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
  }
  changed_.notify_all();
}

void RecordWriter::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return calls_.empty() && !busy_; });
}

void RecordWriter::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !calls_.empty() || stopping_; });
    if (calls_.empty()) return;  // stopping, with nothing left to make
    Call call = std::move(calls_.front());
    calls_.pop_front();
    busy_ = true;
    lock.unlock();
    try {
      call(record_);
    } catch (...) {  // the record keeps its own failures; nothing may end
    }                // the thread but the end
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
