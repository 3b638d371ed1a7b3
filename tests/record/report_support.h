#pragma once

// A run of the typical road recorded with a fixed date and student, and
// its files written to a folder of their own for the readers to open.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "control/program.h"
#include "record/lab_record.h"
#include "record/memory_sink.h"
#include "support/dialogue.h"
#include "support/shell_helpers.h"
#include "support/student.h"

// The record's context in tests: a fixed moment and student.
class FixedContext final : public RecordContext {
 public:
  explicit FixedContext(std::string student = {})
      : student_(std::move(student)) {}
  LocalTime now() const override { return {2027, 3, 14, 9, 5, 30}; }
  std::string student() const override { return student_; }

 private:
  std::string student_;
};

// The files of the record of `walk` (the program ended), in memory, the
// report in `words`' language.
inline std::map<std::string, std::string> RecordOf(
    const student::Walk& walk, const Words& words = WordsFor(kDefaultLanguage),
    const std::string& name = "Иванова, Мария") {
  MemorySink sink;
  const FixedContext context(name);
  LabRecord record(sink, context, words);
  Dialogue d;
  d.follow(walk);
  RunProgram(d, d, d, record);
  return sink.files();
}

// The files in a new folder; its path.
inline std::string WrittenOut(const std::map<std::string, std::string>& files,
                              const std::string& what) {
  const std::string dir = TempPath(what);
  std::filesystem::create_directories(dir);
  for (const auto& [name, bytes] : files) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
  }
  return dir;
}
