#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "words/language.h"

// What the command line asks for:
//   program [--record DIR] [--lang ru|en] [--no-guide]
//   (also --record=DIR, --lang=en)
//   program -h | --help
//   program --version
struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  std::string recordFolder;          // empty: no --record given
  std::optional<Language> language;  // empty: no --lang given
  bool guide = true;                 // false: --no-guide
  // For Refuse: the one line that says what is wrong, without the
  // program's name.
  std::string problem;
};

// Reads the arguments after the program's name, in order; the first that
// decides (--help, --version or a mistake) wins. `russian` picks the
// language of the problem line.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments,
                             std::string_view program, bool russian);

// The language a command line that names none gets from the environment
// variable BANDGAP_LANG (`value`; null or empty when unset): Russian when
// unset; a value that names no language the exercise speaks refuses the
// start, as a mistake on the command line does.
CommandLine WithLanguageFromEnvironment(CommandLine line, const char* value,
                                        std::string_view program, bool russian);

// Whether the user's locale (LC_ALL, LC_MESSAGES, LANG, the first that is
// set) is a Russian one; each argument may be null.
bool LocaleIsRussian(const char* lcAll, const char* lcMessages,
                     const char* lang);

// Whether the guide beside the screen is wanted: the command line's word,
// unless the environment's BANDGAP_GUIDE (null when unset) is 0, off or no.
bool GuideWanted(const CommandLine& line, const char* environment);

// --help and --version for `program` ("bandgap" or "bandgap-window").
std::string HelpText(std::string_view program, bool russian);
std::string VersionText(std::string_view program);
