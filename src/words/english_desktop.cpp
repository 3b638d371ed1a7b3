/*
 * Holds the English messages of the desktop programs, for the command line, the start, the end and
 * the record's folder, in one constant table that DesktopWordsFor returns for English. Many
 * entries are fragments that go around a value, so the spaces, punctuation and line ends at their
 * edges are part of the text, and losing one runs words together. An option quoted with quotes
 * between the halves of noFolder, for example, reads "option '--record' needs a folder".
 */
#include "words/english.h"

// What the desktop programs say outside the screen, in English.
const DesktopWords& EnglishDesktopWords() {
  // The help fragments join in the order of HelpWords, so one may stop in mid-sentence: exitStatus
  // ends with "cannot run here (", missing adds "no display" for the window program, and
  // exitStatusEnd goes on with "), a bad command line,". Line ends are written out and columns are
  // kept by hand: option descriptions start after 17 characters ("  --record DIR   " is 2 + 12 +
  // 3), those of the exit status after 9 ("  128+n  " is 2 + 5 + 2), and continuation lines are
  // indented by the same amounts. Both variants of guide stand in the option list and keep its
  // columns.
  static constexpr DesktopWords kWords{
      .unknownOption = {"unknown option ", ""},
      .extraArgument = {"unexpected argument ", ""},
      .noFolder = {"option ", " needs a folder"},
      .noValue = {"option ", " takes no value"},
      .noLanguage = {"option ", " needs a language: ru or en"},
      .unknownLanguage = {"unknown language ", " for --lang (ru or en)"},
      .variableLanguage = {"unknown language ", " in BANDGAP_LANG (ru or en)"},
      .quotes = {"'", "'"},
      .seeHelp = {"; see '", " --help'"},
      .help =
          {
              .usage = {"Usage: ",
                        " [--record DIR] [--lang ru|en] "
                        "[--no-guide]\n"},
              .summary =
                  {
                      .terminal = "The band-gap laboratory exercise "
                                  "in this terminal.\n",
                      .window = "The band-gap laboratory exercise "
                                "in a desktop window.\n",
                  },
              .options = "\n"
                         "Options:\n"
                         "  --record DIR   save each run in DIR: run-NNN.csv "
                         "(readings, sample\n"
                         "                 dimensions, table, points and Eg) "
                         "and run-NNN.png (the\n"
                         "                 plot); DIR is created when it "
                         "does not exist\n"
                         "  --lang LANG    the exercise's language: ru "
                         "(Russian, the default) or\n"
                         "                 en (English)\n",
              .guide =
                  {
                      .terminal = "  --no-guide     no guide under the "
                                  "screen or in the title (what is asked,\n"
                                  "                 why a number was "
                                  "refused)\n",
                      .window = "  --no-guide     no guide in the window's "
                                "title (what is asked, why a\n"
                                "                 number was refused)\n",
                  },
              .exitStatus = "  -h, --help     show this help and exit\n"
                            "      --version  show the version and exit\n"
                            "\n"
                            "The environment variable BANDGAP_RECORD names the "
                            "folder when --record\n"
                            "is not given, BANDGAP_LANG the language when "
                            "--lang is not;\n"
                            "BANDGAP_GUIDE=0 turns the guide off as --no-guide "
                            "does.\n"
                            "\n"
                            "Exit status:\n"
                            "  0      left with Esc\n"
                            "  1      the graphics screen cannot be opened\n"
                            "  2      cannot run here (",
              .missing =
                  {
                      .terminal = "no terminal, TERM=dumb",
                      .window = "no display",
                  },
              .exitStatusEnd =
                  "), a bad command line,\n"
                  "         a record folder that cannot be written "
                  "to\n"
                  "  255    ended with Ctrl-C (Ctrl-Break)\n"
                  "  128+n  ended by signal n\n"
                  "\n",
              .more = {"More in ", "(1) and the README.\n"},
          },
      .notTerminal =
          "standard input and output must be a terminal; "
          "start it from a terminal window",
      .dumbTerminal =
          "this terminal (TERM=dumb) cannot position the "
          "cursor; start it in a terminal such as xterm",
      .terminalSetup = "cannot set up the terminal: ",
      .noDisplay =
          "no display to open a window on (neither DISPLAY "
          "nor WAYLAND_DISPLAY is set); the terminal "
          "program is bandgap",
      .displayDead = {"no display answers at DISPLAY=",
                      "; the terminal program is bandgap"},
      .displayUnusable = "cannot use the display: ",
      .windowFails = "cannot open a window: ",
      .terminalTooSmall = {"Please make the terminal at least ", " (it is ",
                           ")."},
      .folderRefused = {"cannot write to the record folder ", ": "},
      .causes = {},
      .stillWriting = "still writing the record to its folder, please wait...",
      .runsNotKept =
          "the runs were not kept: to keep them, start it "
          "with --record DIR",
      .runsKept = {"the runs are in the folder ", ": ",
                   " (the report to print is .html, the table "
                   ".xlsx)"},
      .incomplete = "the record is incomplete:\n",
      .linesWritten = {"", " of ", " lines written"},
      .earlierOnly = "only an earlier version written",
      .notWritten = "not written",
  };
  // The codes ru and en are spelled out in usage, options, noLanguage, unknownLanguage and
  // variableLanguage, so a change to LanguageCode or kLanguages has to be repeated in each of
  // them. causes is given no texts here, which leaves the reason to strerror. noDisplay and
  // displayDead spell out the terminal program's name, while usage and seeHelp leave a gap for the
  // name.
  return kWords;
}
