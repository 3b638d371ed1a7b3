/*
 * Turns the program's arguments and environment values into a CommandLine, and composes the
 * version and help texts. ParseCommandLine reads left to right and returns at the first mistake,
 * help or version request. WithLanguageFromEnvironment takes its result and consults the variable
 * only for a run that has no language yet, so the option wins. The `russian` flag picks the
 * language of messages and help only; it does not set the language stored in the result.
 */
#include "platform/desktop/command_line.h"

#include "bandgap_version.h"
#include "platform/desktop/user_message.h"

namespace {

constexpr std::string_view kRecord = "--record";
constexpr std::string_view kLang = "--lang";

// The words of the user's language, which the command line's mistakes and
// help speak alone.
const DesktopWords& WordsOf(bool russian) {
  return DesktopWordsFor(russian ? Language::kRussian : Language::kEnglish);
}

// The line that says what is wrong with `argument`, in the user's language.
std::string Problem(const DesktopWords& words, const AroundOne& mistake,
                    std::string_view program, std::string_view argument) {
  // The argument passes through Printable before it is quoted and set into the message, since it
  // is raw user input.
  return Fill(mistake, Fill(words.quotes, Printable(argument))) +
         Fill(words.seeHelp, program);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments,
                             std::string_view program, bool russian) {
  CommandLine line;
  const DesktopWords& words = WordsOf(russian);
  // Returns a copy of `line` as filled so far, so options read before the mistake stay in it
  // beside the problem text.
  auto refuse = [&](const AroundOne& mistake, std::string_view argument) {
    line.action = CommandLine::Action::Refuse;
    line.problem = Problem(words, mistake, program, argument);
    return line;
  };
  auto chooseLanguage = [&](std::string_view code) {
    line.language = ParseLanguage(code);
    return line.language.has_value();
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view a = arguments[i];
    // No plain arguments are accepted, so whatever follows "--" is refused too, even a valid
    // option. The empty test must come before a[0] is read.
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
      return refuse(words.extraArgument, a);
    }
    if (a == "--") {
      optionsEnded = true;
    } else if (a == "-h" || a == "--help") {
      line.action = CommandLine::Action::Help;
      return line;
    } else if (a == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    } else if (a == kRecord) {
      if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
        return refuse(words.noFolder, a);
      }
      // The next word is taken as the folder whatever it looks like, even with a leading dash; the
      // increment keeps the loop from reading it again as an option.
      line.recordFolder = std::string(arguments[++i]);
    } else if (a.substr(0, kRecord.size() + 1) == "--record=") {
      // The prefix with its equals sign is 9 characters, so "--record=" alone has no folder, while
      // "--record=out" gives "out".
      if (a.size() == kRecord.size() + 1) {
        return refuse(words.noFolder, kRecord);
      }
      line.recordFolder = std::string(a.substr(kRecord.size() + 1));
    } else if (a == kLang) {
      if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
        return refuse(words.noLanguage, a);
      }
      if (!chooseLanguage(arguments[++i])) {
        return refuse(words.unknownLanguage, arguments[i]);
      }
    } else if (a.substr(0, kLang.size() + 1) == "--lang=") {
      const std::string_view code = a.substr(kLang.size() + 1);
      if (code.empty()) return refuse(words.noLanguage, kLang);
      if (!chooseLanguage(code)) {
        return refuse(words.unknownLanguage, code);
      }
    } else if (a == "--no-guide") {
      line.guide = false;
    } else if (a.substr(0, 7) == "--help=" || a.substr(0, 10) == "--version=" ||
               a.substr(0, 11) == "--no-guide=") {
      // Only the part before the equals sign is reported: "--help=x" is named as "--help".
      return refuse(words.noValue, a.substr(0, a.find('=')));
    } else {
      return refuse(words.unknownOption, a);
    }
  }
  return line;
}

CommandLine WithLanguageFromEnvironment(CommandLine line, const char* value,
                                        std::string_view program,
                                        bool russian) {
  if (line.action != CommandLine::Action::Run || line.language) return line;
  // An unset or empty variable means the default language, whereas an unknown code below refuses
  // the run.
  if (value == nullptr || *value == '\0') {
    line.language = kDefaultLanguage;
    return line;
  }
  line.language = ParseLanguage(value);
  if (!line.language) {
    line.action = CommandLine::Action::Refuse;
    const DesktopWords& words = WordsOf(russian);
    line.problem = Problem(words, words.variableLanguage, program, value);
  }
  return line;
}

bool LocaleIsRussian(const char* lcAll, const char* lcMessages,
                     const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    // The first non-empty value decides, even against a later one: "C" followed by "ru_RU.UTF-8"
    // gives false.
    if (value == nullptr || *value == '\0') continue;
    return std::string_view(value).substr(0, 2) == "ru";
  }
  return false;
}

bool GuideWanted(const CommandLine& line, const char* environment) {
  if (!line.guide) return false;
  if (environment == nullptr) return true;
  const std::string_view value(environment);
  // Only these three exact spellings turn the guide off; an empty value or "OFF" leaves it on.
  return value != "0" && value != "off" && value != "no";
}

std::string VersionText(std::string_view program) {
  return std::string(program) + " " + kBandgapVersion +
         "\nCopyright (c) 2026 the bandgap developers; MIT licence (LICENSE, "
         "or the package's copyright file).\n";
}

std::string HelpText(std::string_view program, bool russian) {
  const HelpWords& words = WordsOf(russian).help;
  // Any other program name gets the terminal wording.
  const bool window = program == "bandgap-window";
  const auto ours = [&](const ProgramText& text) {
    return window ? text.window : text.terminal;
  };
  std::string out = Fill(words.usage, program);
  out += ours(words.summary);
  out += words.options;
  out += ours(words.guide);
  out += words.exitStatus;
  // This program-specific part belongs inside the exit status text, between its beginning and its
  // end, so the order of these appends matters.
  out += ours(words.missing);
  out += words.exitStatusEnd;
  out += Fill(words.more, program);
  return out;
}
