// What the desktop programs say at their end of where the runs went.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/desktop/record_summary.h"
#include "record/memory_sink.h"

namespace {

// A sink that takes every file but those named.
class RefusingSink final : public RecordSink {
 public:
  explicit RefusingSink(std::string refused) : refused_(std::move(refused)) {}
  std::vector<std::string> names() override { return inner_.names(); }
  Outcome write(const std::string& name, std::string_view bytes, bool replace,
                int& error) override {
    if (name.starts_with(refused_)) {
      error = EACCES;
      return Outcome::Failed;
    }
    return inner_.write(name, bytes, replace, error);
  }

 private:
  MemorySink inner_;
  std::string refused_;
};

TEST(RecordSummary, NamesTheFolderAndTheRunsFiledOrSaysHowToKeepThem) {
  EXPECT_EQ(RecordSummary(nullptr, "", "bandgap"),
            "bandgap: прогоны не сохранены: для этого запустите программу с "
            "--record ПАПКА\n"
            "bandgap: the runs were not kept: to keep them, start it with "
            "--record DIR\n");

  MemorySink sink;
  LabRecord record(sink);
  for (int run = 1; run <= 2; ++run) record.runStarted(RealValue::store(5));
  EXPECT_EQ(RecordSummary(&record, "/home/s/лаб\x1b", "bandgap-window"),
            "bandgap-window: прогоны сохранены в папке /home/s/лаб\\x1b: "
            "run-001, run-002 (отчёт для печати - .html, таблица - .xlsx)\n"
            "bandgap-window: the runs are in the folder /home/s/лаб\\x1b: "
            "run-001, run-002 (the report to print is .html, the table "
            ".xlsx)\n");

  // A run that could not be written went nowhere: nothing to say of it.
  RefusingSink refusing("run-");
  LabRecord lost(refusing);
  lost.runStarted(RealValue::store(5));
  EXPECT_EQ(RecordSummary(&lost, "/tmp/r", "bandgap"), "");
}

}  // namespace
