// The programs' command line: the options, the mistakes, the help.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/command_line.h"

#ifndef BANDGAP_PROJECT_VERSION
#error "BANDGAP_PROJECT_VERSION must be the project's version"
#endif

namespace {

using Action = CommandLine::Action;

// Each row goes through ParseCommandLine once, and the rows fix how order counts. Arguments are
// read from the left: "--help" before "--bogus" gives Help, while "--bogus" before "--help" is
// refused. Of two "--record" options the later folder wins, and a folder may begin with a dash
// when it follows "--record" as its own argument. After "--" nothing is an option any more, so
// "--help" there is an unexpected argument.
TEST(CommandLine, OptionsAndMistakes) {
  const struct {
    std::vector<std::string_view> arguments;
    Action action;
    // Compared only in rows whose action is Run; in the others it is a filler.
    const char* folder;
    const char* problem;  // in English
  } cases[] = {
      {{}, Action::Run, "", ""},
      {{"--record", "out"}, Action::Run, "out", ""},
      {{"--record=lab/runs"}, Action::Run, "lab/runs", ""},
      {{"--record", "a", "--record", "b"}, Action::Run, "b", ""},
      {{"--record", "-odd-name"}, Action::Run, "-odd-name", ""},
      {{
           "--",
       },
       Action::Run,
       "",
       ""},
      {{"-h"}, Action::Help, "", ""},
      {{"--help", "--bogus"}, Action::Help, "", ""},
      {{"--version"}, Action::Version, "", ""},
      {{"--bogus", "--help"},
       Action::Refuse,
       "",
       "unknown option '--bogus'; see 'bandgap --help'"},
      {{"-x"}, Action::Refuse, "", "unknown option '-x'; see 'bandgap --help'"},
      {{"--rec"},
       Action::Refuse,
       "",
       "unknown option '--rec'; see 'bandgap --help'"},
      {{"runs"},
       Action::Refuse,
       "",
       "unexpected argument 'runs'; see 'bandgap --help'"},
      // The argument goes to the terminal: its controls as escapes.
      {{"runs\x1b]0;x\x07"},
       Action::Refuse,
       "",
       "unexpected argument 'runs\\x1b]0;x\\x07'; see 'bandgap --help'"},
      {{"-"},
       Action::Refuse,
       "",
       "unexpected argument '-'; see 'bandgap --help'"},
      {{"--", "--help"},
       Action::Refuse,
       "",
       "unexpected argument '--help'; see 'bandgap --help'"},
      {{"--record"},
       Action::Refuse,
       "",
       "option '--record' needs a folder; see 'bandgap --help'"},
      {{"--record", ""},
       Action::Refuse,
       "",
       "option '--record' needs a folder; see 'bandgap --help'"},
      {{"--record="},
       Action::Refuse,
       "",
       "option '--record' needs a folder; see 'bandgap --help'"},
      {{"--version=2"},
       Action::Refuse,
       "",
       "option '--version' takes no value; see 'bandgap --help'"},
  };
  for (const auto& c : cases) {
    std::string shown;
    // The brackets keep the bounds of the arguments visible: "--record" with an empty folder shows
    // as "[--record][]", which a plain join would not tell from "--record" alone.
    for (const auto a : c.arguments) shown += "[" + std::string(a) + "]";
    SCOPED_TRACE(shown);
    // The last argument picks the language of the problem text: false is English, true is Russian.
    const CommandLine line = ParseCommandLine(c.arguments, "bandgap", false);
    EXPECT_EQ(line.action, c.action);
    // For Help, Version and Refuse the folder is compared with itself, so those rows put no demand
    // on what the parser leaves in it.
    EXPECT_EQ(line.recordFolder,
              c.action == Action::Run ? c.folder : line.recordFolder);
    // Compared in every row, so a command line that is accepted must also leave the problem empty.
    EXPECT_EQ(line.problem, c.problem);
  }
}

// --lang wins over BANDGAP_LANG, which is read only when no --lang is
// given; without either the exercise is Russian, whatever the locale.
TEST(CommandLine, TheLanguageFromTheOptionOrTheEnvironment) {
  const struct {
    std::vector<std::string_view> arguments;
    // Stands for the value of BANDGAP_LANG and is handed over directly, so the test does not
    // depend on the real environment. A null pointer is an unset variable and "" an empty one;
    // both lead to the default language.
    const char* variable;
    std::optional<Language> language;  // empty: refused with `problem`
    const char* problem;
  } cases[] = {
      {{}, nullptr, Language::kRussian, ""},
      {{}, "", Language::kRussian, ""},
      {{}, "en", Language::kEnglish, ""},
      {{}, "EN", Language::kEnglish, ""},
      {{"--lang", "en"}, nullptr, Language::kEnglish, ""},
      {{"--lang=ru"}, "en", Language::kRussian, ""},
      {{"--lang", "en", "--lang", "ru"}, nullptr, Language::kRussian, ""},
      {{"--lang", "en"}, "de", Language::kEnglish, ""},
      {{},
       "de",
       std::nullopt,
       "unknown language 'de' in BANDGAP_LANG (ru or en); see 'bandgap "
       "--help'"},
      {{"--lang", "english"},
       nullptr,
       std::nullopt,
       "unknown language 'english' for --lang (ru or en); see 'bandgap "
       "--help'"},
      {{"--lang"},
       "en",
       std::nullopt,
       "option '--lang' needs a language: ru or en; see 'bandgap --help'"},
      {{"--lang="},
       nullptr,
       std::nullopt,
       "option '--lang' needs a language: ru or en; see 'bandgap --help'"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto a : c.arguments) shown += "[" + std::string(a) + "]";
    SCOPED_TRACE(shown + " BANDGAP_LANG=" +
                 (c.variable != nullptr ? c.variable : "(unset)"));
    // The order matters: the options are parsed first, and the variable is applied to that result.
    // A refusal from the parser therefore survives, as "--lang" without a value stays refused
    // though the variable says "en". A language given by option also keeps a bad variable from
    // being refused, as in the row with "en" and "de".
    const CommandLine line = WithLanguageFromEnvironment(
        ParseCommandLine(c.arguments, "bandgap", false), c.variable, "bandgap",
        false);
    // A row with a language expects the program to run, and a row without one expects a refusal;
    // there is no third outcome here.
    EXPECT_EQ(line.action, c.language ? Action::Run : Action::Refuse);
    if (c.language) {
      EXPECT_EQ(line.language, c.language);
    }
    EXPECT_EQ(line.problem, c.problem);
  }
  // A default CommandLine stands for a start without arguments. The last argument asks for the
  // Russian wording, which names the variable and the accepted values just as the English one
  // does.
  EXPECT_EQ(
      WithLanguageFromEnvironment(CommandLine{}, "fr", "bandgap", true).problem,
      "неизвестный язык «fr» в BANDGAP_LANG (есть ru и en); справка: "
      "bandgap --help");
}

// The guide is on unless --no-guide or BANDGAP_GUIDE says otherwise.
TEST(CommandLine, GuideOffByOptionOrEnvironment) {
  const struct {
    std::vector<std::string_view> arguments;
    // The value of BANDGAP_GUIDE: null is unset, and an empty value counts the same, leaving the
    // guide on. "0", "off" and "no" turn it off.
    const char* environment;
    bool guide;
  } cases[] = {
      {{}, nullptr, true},
      {{"--no-guide"}, nullptr, false},
      {{"--record", "out", "--no-guide"}, "1", false},
      {{}, "0", false},
      {{}, "off", false},
      {{}, "no", false},
      {{}, "1", true},
      {{}, "", true},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments, "bandgap", false);
    // A fatal check: a row that does not parse to Run ends the whole test here, before GuideWanted
    // is asked about a refused command line.
    ASSERT_EQ(line.action, Action::Run);
    // The option and the variable are joined only here. "--no-guide" wins over a variable of "1",
    // so the environment can turn the guide off but cannot bring it back.
    EXPECT_EQ(GuideWanted(line, c.environment), c.guide)
        << (c.environment != nullptr ? c.environment : "unset");
  }
  EXPECT_EQ(ParseCommandLine({"--no-guide=1"}, "bandgap", false).problem,
            "option '--no-guide' takes no value; see 'bandgap --help'");
}

TEST(CommandLine, TheProblemLineSpeaksTheLocalesLanguage) {
  const CommandLine line =
      ParseCommandLine({"--bogus"}, "bandgap-window", true);
  EXPECT_EQ(line.problem,
            "неизвестный параметр «--bogus»; справка: bandgap-window --help");
  // The message carries no newline of its own, so it stays one line and the caller decides how to
  // end it.
  EXPECT_EQ(line.problem.find('\n'), std::string::npos);

  // The fields follow the order of precedence LC_ALL, LC_MESSAGES, LANG, and the first that is
  // neither null nor empty decides alone. With "C" in LC_ALL a Russian LANG is not looked at; with
  // "" in LC_ALL the choice passes to "ru_UA.UTF-8" in LC_MESSAGES, which is Russian.
  const struct {
    const char* all;
    const char* messages;
    const char* lang;
    bool russian;
  } locales[] = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "ru_RU.UTF-8", true},
      {nullptr, nullptr, "en_GB.UTF-8", false},
      {"C", nullptr, "ru_RU.UTF-8", false},      // LC_ALL first
      {"", "ru_UA.UTF-8", "en_US.UTF-8", true},  // an empty one is unset
      {nullptr, "C.UTF-8", "ru_RU.UTF-8", false},
  };
  for (const auto& l : locales) {
    EXPECT_EQ(LocaleIsRussian(l.all, l.messages, l.lang), l.russian)
        << (l.lang != nullptr ? l.lang : "-");
  }
}

TEST(CommandLine, HelpAndVersion) {
  // The version comes from the build through the macro, so this expectation follows a new version
  // without an edit. The macro has to expand to a string.
  EXPECT_EQ(VersionText("bandgap"),
            std::string("bandgap ") + BANDGAP_PROJECT_VERSION +
                "\nCopyright (c) 2026 the bandgap developers; MIT licence "
                "(LICENSE, or the package's copyright file).\n");
  for (const char* program : {"bandgap", "bandgap-window"}) {
    for (const bool russian : {false, true}) {
      SCOPED_TRACE(std::string(program) + (russian ? " ru" : " en"));
      const std::string help = HelpText(program, russian);
      const std::string usage =
          std::string(russian ? "Использование: " : "Usage: ") + program +
          (russian ? " [--record ПАПКА] [--lang ru|en] [--no-guide]\n"
                   : " [--record DIR] [--lang ru|en] [--no-guide]\n");
      // The usage line must open the help. A help text shorter than the usage line gives a shorter
      // substring, so the comparison fails and nothing is thrown.
      EXPECT_EQ(help.substr(0, usage.size()), usage);
      // These names and numbers stay the same in both languages, so one list serves the Russian
      // and the English text.
      for (const char* must : {"--record", "--lang", "--no-guide", "--help",
                               "--version", "BANDGAP_RECORD", "BANDGAP_LANG",
                               "BANDGAP_GUIDE=0", "255", "128+n", "README"}) {
        EXPECT_NE(help.find(must), std::string::npos) << must;
      }
      EXPECT_NE(help.find(std::string(program) + (russian ? " и" : "(1)")),
                std::string::npos);
      // Fits an 80-column terminal.
      std::size_t lineStart = 0;
      while (lineStart < help.size()) {
        const std::size_t end = help.find('\n', lineStart);
        // The length is in bytes, and a Cyrillic letter takes two of them in UTF-8. The bound is
        // therefore 79 * 2 = 158, which a line of 79 Cyrillic letters just reaches.
        EXPECT_LE(end - lineStart, 79u * 2)
            << help.substr(lineStart, end - lineStart);
        lineStart = end + 1;
      }
    }
  }
}

}  // namespace
