/*
 * Keeps the Russian wording of the desktop programs' command-line errors, help and messages about
 * the results folder in one compile-time table. Messages that name something known only at run
 * time are stored as pieces with a gap between them, so the table fixes the word order and the
 * caller supplies the value. Some help texts come in two forms, terminal and window, while the
 * rest are worded once. The help is itself cut into parts, which read as one text in the order
 * they stand in.
 */
#include "words/russian.h"

// What the desktop programs say outside the screen, in Russian, the
// language they speak first.
const DesktopWords& RussianDesktopWords() {
  // Spaces at the edges of the pieces belong to the message: with --lang in the gap, noLanguage
  // reads "после --lang нужен язык: ru или en", and without them the words would run together.
  // Three pieces leave two gaps, so linesWritten with 3 and 5 reads "записано строк 3 из 5". In
  // the help the descriptions begin after 18 columns: two blanks, --record, a blank, ПАПКА and two
  // blanks make 2+8+1+5+2 = 18, and a continued line starts with 18 blanks. The list of exit codes
  // does the same with 9 columns.
  static constexpr DesktopWords kWords{
      .unknownOption = {"неизвестный параметр ", ""},
      .extraArgument = {"лишний аргумент ", ""},
      .noFolder = {"после ", " нужна папка"},
      .noValue = {"параметр ", " без значения"},
      .noLanguage = {"после ", " нужен язык: ru или en"},
      .unknownLanguage = {"неизвестный язык ", " после --lang (есть ru и en)"},
      .variableLanguage = {"неизвестный язык ",
                           " в BANDGAP_LANG (есть ru и en)"},
      .quotes = {"«", "»"},
      .seeHelp = {"; справка: ", " --help"},
      .help =
          {
              .usage = {"Использование: ",
                        " [--record ПАПКА] [--lang ru|en] "
                        "[--no-guide]\n"},
              .summary =
                  {
                      .terminal = "Лабораторная работа «ширина "
                                  "запрещенной зоны» в этом "
                                  "терминале.\n",
                      .window = "Лабораторная работа «ширина "
                                "запрещенной зоны» в окне.\n",
                  },
              .options = "\n"
                         "Параметры:\n"
                         "  --record ПАПКА  сохранять каждый опыт в ПАПКЕ: "
                         "run-NNN.csv\n"
                         "                  (показания, размеры образца, "
                         "таблица, точки и Eg)\n"
                         "                  и run-NNN.png (график); нет "
                         "папки - она создается\n"
                         "  --lang ЯЗЫК     язык упражнения: ru (русский, по "
                         "умолчанию)\n"
                         "                  или en (английский)\n",
              .guide =
                  {
                      .terminal = "  --no-guide      без подсказки под "
                                  "экраном или в заголовке (что спрошено,\n"
                                  "                  почему число не "
                                  "принято)\n",
                      .window = "  --no-guide      без подсказки в "
                                "заголовке окна (что спрошено, почему\n"
                                "                  число не принято)\n",
                  },
              .exitStatus = "  -h, --help      показать эту справку и выйти\n"
                            "      --version   показать версию и выйти\n"
                            "\n"
                            "Переменная окружения BANDGAP_RECORD задает папку, "
                            "когда --record нет;\n"
                            "BANDGAP_LANG - язык, когда нет --lang;\n"
                            "BANDGAP_GUIDE=0 убирает подсказку, как "
                            "--no-guide.\n"
                            "\n"
                            "Код выхода:\n"
                            "  0      выход по Esc\n"
                            "  1      графический экран не открывается\n"
                            "  2      здесь запустить нельзя (",
              .missing =
                  {
                      .terminal = "нет терминала, TERM=dumb",
                      .window = "нет дисплея",
                  },
              .exitStatusEnd =
                  "), ошибка в\n"
                  "         командной строке, в папку записи писать "
                  "нельзя\n"
                  "  255    прервано Ctrl-C (Ctrl-Break)\n"
                  "  128+n  прервано сигналом n\n"
                  "\n",
              .more = {"Подробнее: man ", " и README.\n"},
          },
      .notTerminal =
          "ввод и вывод должны идти через терминал; "
          "запустите программу в окне терминала",
      .dumbTerminal =
          "этот терминал (TERM=dumb) не умеет ставить "
          "курсор; запустите программу в терминале "
          "вроде xterm",
      .terminalSetup = "терминал не настраивается: ",
      .noDisplay =
          "нет дисплея, на котором открыть окно (не заданы "
          "ни DISPLAY, ни WAYLAND_DISPLAY); программа для "
          "терминала - bandgap",
      .displayDead = {"дисплей DISPLAY=",
                      " не отвечает; программа для терминала - "
                      "bandgap"},
      .displayUnusable = "дисплей недоступен: ",
      .windowFails = "окно не открывается: ",
      .terminalTooSmall = {"Увеличьте окно терминала хотя бы до ", " (сейчас ",
                           ")."},
      .folderRefused = {"в папку результатов ", " записать нельзя: "},
      .causes =
          {
              .noPermission = "нет прав на запись",
              .readOnly = "только для чтения",
              .noSpace = "нет места на диске",
              .noFolder = "папки нет",
              .notFolder = "это не папка",
              .exists = "файл уже есть",
              .tooBig = "файл больше допустимого размера",
              .other = "ошибка ",
          },
      .stillWriting = "дописываю результаты в папку, подождите...",
      .runsNotKept =
          "прогоны не сохранены: для этого запустите "
          "программу с --record ПАПКА",
      .runsKept = {"прогоны сохранены в папке ", ": ",
                   " (отчёт для печати - .html, таблица - .xlsx)"},
      .incomplete = "не всё записано в папку результатов:\n",
      .linesWritten = {"записано строк ", " из ", ""},
      .earlierOnly = "записана только прежняя версия",
      .notWritten = "не записан",
  };
  // The help's exitStatus breaks off just after an opening bracket, a text of missing goes inside
  // it, and exitStatusEnd begins with the closing one, so these parts have to be edited together.
  // The options, variables and exit codes named in the help are plain text that nothing in this
  // table checks: a change to one of them in the programs has to be repeated here by hand.
  return kWords;
}
