#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "run/run_recorder.h"
#include "words/words.h"

// The exit code of a desktop program that cannot run here: no terminal or
// display to run in, a bad command line, a record folder that cannot be
// written to.
inline constexpr int kCannotRunHere = 2;

class DirectorySink;
class LabRecord;
class RecordWriter;

// What a main settles before its frontend touches the terminal or the
// display: the command line (--help, --version, mistakes), the language
// (--lang, or BANDGAP_LANG), then the record folder (--record DIR, or
// BANDGAP_RECORD), made and checked.
class ProgramStart {
 public:
  ProgramStart(std::string_view program, int argc, const char* const* argv);
  ~ProgramStart();
  ProgramStart(const ProgramStart&) = delete;
  ProgramStart& operator=(const ProgramStart&) = delete;

  // Set when the program ends here, with what it has said already written:
  // 0 after --help or --version, kCannotRunHere for a bad command line.
  std::optional<int> exitCode() const { return exitCode_; }

  // Makes and checks the record folder, if one is asked for; the record's
  // report speaks `words`, the program's table. False, with the reason
  // written, when it cannot be written to: exit code kCannotRunHere.
  bool openRecord(const Words& words);

  // The words of the language asked for: Russian unless told.
  const Words& words() const;
  // Whether the guide beside the screen is shown (--no-guide, BANDGAP_GUIDE).
  bool guide() const { return guide_; }

  // Where the runs go: the record (written by a thread of its own, off the
  // path that reads keys), or nothing.
  RunRecorder& recorder();
  // Once the frontend has put everything back: waits until the record has
  // written all it was given, then tells where the runs went (or how to
  // keep them), on standard output, and what the record could not write,
  // on standard error.
  void reportRecord();

 private:
  std::string program_;
  std::optional<int> exitCode_;
  Language language_ = kDefaultLanguage;
  std::string recordFolder_;
  bool guide_ = true;
  std::unique_ptr<DirectorySink> sink_;
  std::unique_ptr<LabRecord> record_;
  // Last, so that it is finished before the record and its folder go.
  std::unique_ptr<RecordWriter> writer_;
};
