#include "platform/desktop/command_line.h"

#include "bandgap_version.h"
#include "platform/desktop/user_message.h"

namespace {

constexpr std::string_view kRecord = "--record";
constexpr std::string_view kLang = "--lang";

// A mistake in one language: the words before and after the argument.
struct Words {
  std::string_view before;
  std::string_view after;
};

std::string Problem(bool russian, std::string_view program, Words ru, Words en,
                    std::string_view argument) {
  const std::string a = Printable(argument);
  const std::string p(program);
  if (russian) {
    return std::string(ru.before) + "«" + a + "»" + std::string(ru.after) +
           "; справка: " + p + " --help";
  }
  return std::string(en.before) + "'" + a + "'" + std::string(en.after) +
         "; see '" + p + " --help'";
}

constexpr Words kUnknownRu{"неизвестный параметр ", ""};
constexpr Words kUnknownEn{"unknown option ", ""};
constexpr Words kExtraRu{"лишний аргумент ", ""};
constexpr Words kExtraEn{"unexpected argument ", ""};
constexpr Words kNoFolderRu{"после ", " нужна папка"};
constexpr Words kNoFolderEn{"option ", " needs a folder"};
constexpr Words kNoValueRu{"параметр ", " без значения"};
constexpr Words kNoValueEn{"option ", " takes no value"};
constexpr Words kNoLanguageRu{"после ", " нужен язык: ru или en"};
constexpr Words kNoLanguageEn{"option ", " needs a language: ru or en"};
constexpr Words kUnknownLanguageRu{"неизвестный язык ",
                                   " после --lang (есть ru и en)"};
constexpr Words kUnknownLanguageEn{"unknown language ",
                                   " for --lang (ru or en)"};
constexpr Words kVariableLanguageRu{"неизвестный язык ",
                                    " в BANDGAP_LANG (есть ru и en)"};
constexpr Words kVariableLanguageEn{"unknown language ",
                                    " in BANDGAP_LANG (ru or en)"};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments,
                             std::string_view program, bool russian) {
  CommandLine line;
  auto refuse = [&](Words ru, Words en, std::string_view argument) {
    line.action = CommandLine::Action::Refuse;
    line.problem = Problem(russian, program, ru, en, argument);
    return line;
  };
  auto chooseLanguage = [&](std::string_view code) {
    line.language = ParseLanguage(code);
    return line.language.has_value();
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view a = arguments[i];
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
      return refuse(kExtraRu, kExtraEn, a);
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
        return refuse(kNoFolderRu, kNoFolderEn, a);
      }
      line.recordFolder = std::string(arguments[++i]);
    } else if (a.substr(0, kRecord.size() + 1) == "--record=") {
      if (a.size() == kRecord.size() + 1) {
        return refuse(kNoFolderRu, kNoFolderEn, kRecord);
      }
      line.recordFolder = std::string(a.substr(kRecord.size() + 1));
    } else if (a == kLang) {
      if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
        return refuse(kNoLanguageRu, kNoLanguageEn, a);
      }
      if (!chooseLanguage(arguments[++i])) {
        return refuse(kUnknownLanguageRu, kUnknownLanguageEn, arguments[i]);
      }
    } else if (a.substr(0, kLang.size() + 1) == "--lang=") {
      const std::string_view code = a.substr(kLang.size() + 1);
      if (code.empty()) return refuse(kNoLanguageRu, kNoLanguageEn, kLang);
      if (!chooseLanguage(code)) {
        return refuse(kUnknownLanguageRu, kUnknownLanguageEn, code);
      }
    } else if (a == "--no-guide") {
      line.guide = false;
    } else if (a.substr(0, 7) == "--help=" || a.substr(0, 10) == "--version=" ||
               a.substr(0, 11) == "--no-guide=") {
      return refuse(kNoValueRu, kNoValueEn, a.substr(0, a.find('=')));
    } else {
      return refuse(kUnknownRu, kUnknownEn, a);
    }
  }
  return line;
}

CommandLine WithLanguageFromEnvironment(CommandLine line, const char* value,
                                        std::string_view program,
                                        bool russian) {
  if (line.action != CommandLine::Action::Run || line.language) return line;
  if (value == nullptr || *value == '\0') {
    line.language = kDefaultLanguage;
    return line;
  }
  line.language = ParseLanguage(value);
  if (!line.language) {
    line.action = CommandLine::Action::Refuse;
    line.problem = Problem(russian, program, kVariableLanguageRu,
                           kVariableLanguageEn, value);
  }
  return line;
}

bool LocaleIsRussian(const char* lcAll, const char* lcMessages,
                     const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value == nullptr || *value == '\0') continue;
    return std::string_view(value).substr(0, 2) == "ru";
  }
  return false;
}

bool GuideWanted(const CommandLine& line, const char* environment) {
  if (!line.guide) return false;
  if (environment == nullptr) return true;
  const std::string_view value(environment);
  return value != "0" && value != "off" && value != "no";
}

std::string VersionText(std::string_view program) {
  return std::string(program) + " " + kBandgapVersion +
         "\nCopyright (c) 2026 the bandgap developers; MIT licence (LICENSE, "
         "or the package's copyright file).\n";
}

std::string HelpText(std::string_view program, bool russian) {
  const bool window = program == "bandgap-window";
  const std::string p(program);
  if (russian) {
    return "Использование: " + p +
           " [--record ПАПКА] [--lang ru|en] [--no-guide]\n" +
           (window ? "Лабораторная работа «ширина запрещенной зоны» в окне.\n"
                   : "Лабораторная работа «ширина запрещенной зоны» в этом "
                     "терминале.\n") +
           "\n"
           "Параметры:\n"
           "  --record ПАПКА  сохранять каждый опыт в ПАПКЕ: run-NNN.csv\n"
           "                  (показания, размеры образца, таблица, точки и "
           "Eg)\n"
           "                  и run-NNN.png (график); нет папки - она "
           "создается\n"
           "  --lang ЯЗЫК     язык упражнения: ru (русский, по умолчанию)\n"
           "                  или en (английский)\n" +
           (window ? "  --no-guide      без подсказки в заголовке окна (что "
                     "спрошено, почему\n"
                     "                  число не принято)\n"
                   : "  --no-guide      без подсказки под экраном или в "
                     "заголовке (что спрошено,\n"
                     "                  почему число не принято)\n") +
           "  -h, --help      показать эту справку и выйти\n"
           "      --version   показать версию и выйти\n"
           "\n"
           "Переменная окружения BANDGAP_RECORD задает папку, когда "
           "--record нет;\n"
           "BANDGAP_LANG - язык, когда нет --lang;\n"
           "BANDGAP_GUIDE=0 убирает подсказку, как --no-guide.\n"
           "\n"
           "Код выхода:\n"
           "  0      выход по Esc\n"
           "  1      графический экран не открывается\n"
           "  2      здесь запустить нельзя (" +
           (window ? "нет дисплея" : "нет терминала, TERM=dumb") +
           "), ошибка в\n"
           "         командной строке, в папку записи писать нельзя\n"
           "  255    прервано Ctrl-C (Ctrl-Break)\n"
           "  128+n  прервано сигналом n\n"
           "\n"
           "Подробнее: man " +
           p + " и README.\n";
  }
  return "Usage: " + p + " [--record DIR] [--lang ru|en] [--no-guide]\n" +
         (window ? "The band-gap laboratory exercise in a desktop window.\n"
                 : "The band-gap laboratory exercise in this terminal.\n") +
         "\n"
         "Options:\n"
         "  --record DIR   save each run in DIR: run-NNN.csv (readings, "
         "sample\n"
         "                 dimensions, table, points and Eg) and run-NNN.png "
         "(the\n"
         "                 plot); DIR is created when it does not exist\n"
         "  --lang LANG    the exercise's language: ru (Russian, the default) "
         "or\n"
         "                 en (English)\n" +
         (window ? "  --no-guide     no guide in the window's title (what is "
                   "asked, why a\n"
                   "                 number was refused)\n"
                 : "  --no-guide     no guide under the screen or in the "
                   "title (what is asked,\n"
                   "                 why a number was refused)\n") +
         "  -h, --help     show this help and exit\n"
         "      --version  show the version and exit\n"
         "\n"
         "The environment variable BANDGAP_RECORD names the folder when "
         "--record\n"
         "is not given, BANDGAP_LANG the language when --lang is not;\n"
         "BANDGAP_GUIDE=0 turns the guide off as --no-guide does.\n"
         "\n"
         "Exit status:\n"
         "  0      left with Esc\n"
         "  1      the graphics screen cannot be opened\n"
         "  2      cannot run here (" +
         (window ? "no display" : "no terminal, TERM=dumb") +
         "), a bad command line,\n"
         "         a record folder that cannot be written to\n"
         "  255    ended with Ctrl-C (Ctrl-Break)\n"
         "  128+n  ended by signal n\n"
         "\n"
         "More in " +
         p + "(1) and the README.\n";
}
