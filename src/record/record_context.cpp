/*
 * Provides the default RecordContext, which reads the system clock afresh on every now().
 */
#include "record/record_context.h"

#include <ctime>

namespace {

class SystemClock final : public RecordContext {
 public:
  LocalTime now() const override {
    const std::time_t t = std::time(nullptr);
    // The record is written from the run's one thread.
    const std::tm* local = std::localtime(&t);  // NOLINT(concurrency-mt-unsafe)
    // A time that cannot be converted yields LocalTime's defaults, midnight on the first day of
    // 1980.
    if (local == nullptr) return {};
    return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
            local->tm_hour,        local->tm_min,     local->tm_sec};
  }
};

}  // namespace

const RecordContext& SystemContext() {
  static const SystemClock clock;
  return clock;
}
