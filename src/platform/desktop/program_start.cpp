#include "platform/desktop/program_start.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/desktop/command_line.h"
#include "platform/desktop/directory_sink.h"
#include "platform/desktop/loss_report.h"
#include "platform/desktop/record_summary.h"
#include "platform/desktop/record_writer.h"
#include "platform/desktop/user_message.h"
#include "record/lab_record.h"

namespace {
// How long the end waits for the record before it says so.
constexpr std::chrono::milliseconds kQuietWait(500);
}  // namespace

ProgramStart::ProgramStart(std::string_view program, int argc,
                           const char* const* argv)
    : program_(program) {
  // A write past the file-size limit (ulimit -f) is a failed write like
  // any other, reported at the end: not a signal that ends the exercise.
  std::signal(SIGXFSZ, SIG_IGN);
  const bool russian = LocaleIsRussian(
      std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  CommandLine line = WithLanguageFromEnvironment(
      ParseCommandLine(arguments, program, russian),
      std::getenv("BANDGAP_LANG"), program, russian);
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
      exitCode_ = kCannotRunHere;
      return;
    case CommandLine::Action::Run:
      break;
  }
  language_ = line.language.value_or(kDefaultLanguage);
  guide_ = GuideWanted(line, std::getenv("BANDGAP_GUIDE"));
  recordFolder_ = line.recordFolder;
  if (recordFolder_.empty()) {
    const char* fromEnvironment = std::getenv("BANDGAP_RECORD");
    if (fromEnvironment != nullptr) recordFolder_ = fromEnvironment;
  }
}

bool ProgramStart::openRecord(const Words& words) {
  if (recordFolder_.empty()) return true;
  int error = 0;
  sink_ = DirectorySink::Open(recordFolder_, error);
  if (!sink_) {
    const std::string folder = Printable(recordFolder_);
    TellUser(program_, [&](const DesktopWords& desktop) {
      return Fill(desktop.folderRefused, folder) + ErrorCause(error, desktop);
    });
    return false;
  }
  record_ = std::make_unique<LabRecord>(*sink_, SystemContext(), words);
  writer_ = std::make_unique<RecordWriter>(*record_);
  return true;
}

// Defined here because the header only declares DirectorySink and LabRecord, and unique_ptr cannot
// delete an incomplete type.
ProgramStart::~ProgramStart() = default;

const Words& ProgramStart::words() const { return WordsFor(language_); }

RunRecorder& ProgramStart::recorder() {
  if (writer_) return *writer_;
  return NoRecord();
}

void ProgramStart::reportRecord() {
  // The record is read only once it has written all it was given; a slow
  // folder's wait is said, so that the end does not look hung.
  if (writer_ && !writer_->finish(kQuietWait)) {
    TellUser(program_, &DesktopWords::stillWriting);
    writer_->finish();
  }
  // The folder as the student can find it again from anywhere.
  std::error_code ignored;
  const std::filesystem::path folder =
      std::filesystem::absolute(recordFolder_, ignored).lexically_normal();
  const std::string summary =
      RecordSummary(record_.get(), folder.string(), program_);
  std::fputs(summary.c_str(), stdout);
  std::fflush(stdout);
  if (!record_) return;
  const std::string report = LossReport(*record_, program_);
  std::fputs(report.c_str(), stderr);
  std::fflush(stderr);
}
