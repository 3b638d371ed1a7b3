#include "platform/desktop/program_start.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/desktop/command_line.h"
#include "platform/desktop/directory_sink.h"
#include "platform/desktop/loss_report.h"
#include "platform/desktop/user_message.h"
#include "record/lab_record.h"

namespace {
constexpr int kBadCommandLine = 2;
}  // namespace

ProgramStart::ProgramStart(std::string_view program, int argc,
                           const char* const* argv)
    : program_(program) {
  const bool russian = LocaleIsRussian(
      std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  CommandLine line = ParseCommandLine(arguments, program, russian);
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(HelpText(program, russian).c_str(), stdout);
      exitCode_ = 0;
      return;
    case CommandLine::Action::Version:
      std::fputs(VersionText(program).c_str(), stdout);
      exitCode_ = 0;
      return;
    case CommandLine::Action::Refuse:
      std::fprintf(stderr, "%s: %s\n", program_.c_str(), line.problem.c_str());
      exitCode_ = kBadCommandLine;
      return;
    case CommandLine::Action::Run:
      break;
  }
  recordFolder_ = line.recordFolder;
  if (recordFolder_.empty()) {
    const char* fromEnvironment = std::getenv("BANDGAP_RECORD");
    if (fromEnvironment != nullptr) recordFolder_ = fromEnvironment;
  }
}

bool ProgramStart::openRecord() {
  if (recordFolder_.empty()) return true;
  if (const int error = DirectorySink::Prepare(recordFolder_)) {
    TellUser(program_,
             "в папку результатов " + recordFolder_ +
                 " записать нельзя: " + ErrorInRussian(error),
             "cannot write to the record folder " + recordFolder_ + ": " +
                 ErrorInEnglish(error));
    return false;
  }
  sink_ = std::make_unique<DirectorySink>(recordFolder_);
  record_ = std::make_unique<LabRecord>(*sink_);
  return true;
}

ProgramStart::~ProgramStart() = default;

RunRecorder& ProgramStart::recorder() {
  if (record_) return *record_;
  return NoRecord();
}

void ProgramStart::reportLosses() const {
  if (!record_) return;
  const std::string report = LossReport(*record_, program_);
  std::fputs(report.c_str(), stderr);
  std::fflush(stderr);
}
