#pragma once

#include "words/language.h"
#include "words/text.h"

// The words of a text with one value inside (a folder, an option, an
// error's cause): those before it and those after.
struct AroundOne {
  Text before;
  Text after;
};

// The words of a text with two values inside (a count of a total, a size
// wanted and a size had).
struct AroundTwo {
  Text before;
  Text between;
  Text after;
};

// A text that differs between the terminal program and the window program.
struct ProgramText {
  Text terminal;
  Text window;
};

// What --help says: its parts in order, the program's name and what differs
// between the two programs put between them by the code that lays it out.
struct HelpWords {
  AroundOne usage;  // around the program's name
  ProgramText summary;
  Text options;
  ProgramText guide;    // the --no-guide option
  Text exitStatus;      // up to where the program cannot run
  ProgramText missing;  // what it cannot run without
  Text exitStatusEnd;
  AroundOne more;  // around the program's name
};

// Why a file or folder could not be written, by the errno behind it. An
// empty cause is told in the system's own words (strerror), which are
// English.
struct ErrorCauses {
  Text noPermission;  // EACCES, EPERM
  Text readOnly;      // EROFS
  Text noSpace;       // ENOSPC, EDQUOT
  Text noFolder;      // ENOENT
  Text notFolder;     // ENOTDIR
  Text exists;        // EEXIST
  Text tooBig;        // EFBIG
  Text other;         // before the errno's number
};

// What the desktop programs say outside the PC's screen: on the command
// line, at their start and end, and on a terminal too small for the screen.
// These go to a UTF-8 terminal, not to the PC's screen: they are not held
// to code page 866 or to its 80 columns, and word_list.cpp does not name
// them.
struct DesktopWords {
  // A mistake on the command line: the words around the argument, the
  // marks it is quoted in, and the pointer to the help around the name.
  AroundOne unknownOption;
  AroundOne extraArgument;
  AroundOne noFolder;
  AroundOne noValue;
  AroundOne noLanguage;
  AroundOne unknownLanguage;   // after --lang
  AroundOne variableLanguage;  // in BANDGAP_LANG
  AroundOne quotes;
  AroundOne seeHelp;
  HelpWords help;

  // Where the program cannot run; the value is the system's reason.
  Text notTerminal;
  Text dumbTerminal;
  Text terminalSetup;  // before the reason
  Text noDisplay;
  AroundOne displayDead;       // around DISPLAY's value
  Text displayUnusable;        // before the reason
  Text windowFails;            // before the reason
  AroundTwo terminalTooSmall;  // around the size needed and the size now

  // The record's folder.
  AroundOne folderRefused;  // around the folder, before the cause
  ErrorCauses causes;
  Text stillWriting;
  Text runsNotKept;
  AroundTwo runsKept;      // around the folder and the runs kept in it
  Text incomplete;         // above the list of files not written whole
  AroundTwo linesWritten;  // around the lines written and those wanted
  Text earlierOnly;
  Text notWritten;
};

// A table of its own beside the exercise's (WordsFor), so that the page,
// which says none of it, carries none of it.
const DesktopWords& DesktopWordsFor(Language language);
